// The league's page from what the board holds of the league: the league's
// standing, its list of boards, its news and the boards' history.
#pragma once
#include "maint/web_gather.h"
#include "web/league_page.h"

// Records the day's totals of each board of the league's standing in the
// league's history (league/history). A failure is logged and counted.
void RecordLeagueHistory(const TWebRun& ARun);

TLeagueSite LeagueSiteOf(const TWebRun& ARun);
