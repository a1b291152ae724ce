// The board's pages: the front page (the largest realms and armies, their
// charts over time, the last emperors, the hall of fame, the round's
// state), the news, the obituaries and the Wall. Built from what the
// nightly run gathered; every name and text is the board's own (code page
// 437, pipe colour codes) and is converted and escaped here.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "rules/wall_file.h"
#include "web/page_frame.h"
#include "web/svg_chart.h"

struct TRealmRow {
  std::string Title;  // the rank's title, "" for none
  std::string Name;
  int64_t Figure = 0;  // acres or soldiers
};

struct TCrowningRow {
  std::string Name;
  std::string Date;
};

struct THallRow {
  std::string Name;
  int64_t Crowned = 0;
};

struct TBoardSite {
  TSiteFrame Frame;
  std::string RoundState;  // board text: how the round stands
  std::vector<TRealmRow> LargestRealms, LargestArmies;
  TChart AcresChart, ArmiesChart;
  std::vector<TCrowningRow> LastEmperors;  // newest first
  std::vector<THallRow> HallOfFame;
  std::vector<std::string> News, Deaths;   // the kept lines, oldest first
  TWallSlots Wall;
};

// index.html, news.html, deaths.html and wall.html.
std::vector<TWebPage> BoardPages(const TBoardSite& ASite);
