// The league part of `varkand -check`: the league settings, and the outbound
// and inbound directories with the boxes this board's league run uses.
#pragma once
#include "check/report.h"

// The findings for the session's configuration (none in a league: one line
// saying so).
void CheckLeague(TCheckReport& AReport);
