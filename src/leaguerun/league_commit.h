// Commits what applying a packet (or packing the outbox) changes as one:
// the files it puts and removes, the records it causes (as outbox entries),
// and the board's bookkeeping with the mark that the packet was applied. A
// process killed at any moment leaves all of it done or none (the commit
// journal of the players directory, finished by the next taker of its lock).
// News lines follow the commit.
#pragma once
#include "league/league_changes.h"
#include "league/league_state.h"
#include "leaguerun/league_context.h"

// Commits AChanges and ANewState; on success ARun.State becomes ANewState.
// Throws EFileError, with nothing changed, when the commit fails.
void CommitLeagueChanges(TLeagueRun& ARun, const TLeagueChanges& AChanges,
                         const TLeagueState& ANewState);

// The news lines with the news's stamp, appended to the board's news.
void WriteLeagueNews(const TLeagueRun& ARun, const std::vector<std::string>& ALines);
