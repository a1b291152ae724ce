// The league's page: the standing by board (each board's realms, land and
// soldiers), the league's largest realms, charts of the boards' totals over
// time, and the league's news.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "web/page_frame.h"
#include "web/svg_chart.h"

struct TLeagueBoardRow {
  int32_t Number = 0;
  std::string Name;  // board text
  int64_t Realms = 0, Acres = 0, Soldiers = 0;
};

struct TLeagueRealmRow {
  std::string Name, Board;  // board text
  int64_t Acres = 0, Soldiers = 0;
};

struct TLeagueSite {
  TSiteFrame Frame;
  std::string LeagueName;                   // board text
  std::string StandingAt;                   // when the standing was made, "" when none came yet
  std::vector<TLeagueBoardRow> Boards;      // largest first
  std::vector<TLeagueRealmRow> LargestRealms;
  TChart AcresChart, SoldiersChart;         // a line a board
  std::vector<std::string> News;            // oldest first
};

// league.html.
TWebPage LeaguePage(const TLeagueSite& ASite);
