// The hub's list of boards: the sysop's Vrk.Boards read at every league run;
// when the boards or the RESET setting changed, the new list is held and sent
// to every board, and the news says who joined, left or was suspended. A
// list that cannot be read, or gives a number again that left the league in
// this round, is logged and the held list stays.
#pragma once
#include "leaguerun/league_context.h"

void RefreshBoardList(TLeagueRun& ARun);
