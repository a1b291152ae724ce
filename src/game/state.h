// The state of the current visit (G) and the save of the caller's record.
#pragma once
#include <cstdint>
#include <string>

#include "rules/player.h"
#include "rules/realm.h"
#include "year/year.h"

struct TGameState {
  TVarkandPlayer P;
  TVarkandPlayer Base;  // P as this visit last loaded or saved it
  std::string PlayersDir;
  bool Quitting = false;
  int32_t PlayCallCount = 0;
  int32_t FightsCallCount = 0;
  int32_t GambleCount = 0;
  int64_t StartMinutes = 0;
  int32_t LastWeather = 0;
  TEventHistory RecentEvents;
  bool RoundOver = false;
};

extern TGameState G;

// Stamps the caller's record (see SaveStamped) and writes its file.
void SavePlayerNow();

// What a year needs from this visit, tied to G.
TYearVisit YearVisitOf(TGameState& AState);
