// The state of the current visit (G), the save that stamps the record's
// dates, and the date texts the record uses.
#pragma once
#include <cstdint>
#include <string>

#include "player.h"

struct TGameState {
  TVarkandPlayer P;
  std::string PlayersDir;
  bool Quitting = false;
  int32_t PlayCallCount = 0;
  int32_t FightsCallCount = 0;
  int32_t GambleCount = 0;
  int64_t StartMinutes = 0;
  int32_t LastWeather = 0;
  int32_t CurrentWeather = 0;
  int64_t PeopleStarved = 0;
  int64_t ArmyStarved = 0;
  bool CombatHappened = false;
  bool RoundOver = false;
};

extern TGameState G;

// Stamps LastPlay, LastTime (and FirstPlay when empty) and writes the file.
void SavePlayerNow();

// Config.Rank[rank] for 0..15, otherwise "(rank N)".
std::string RankTitle(int64_t ARank);

// Today as "mmm dd", e.g. "Apr 07".
std::string TodayMmmDd();
// "mmm dd" + " " + day of the year, e.g. "Apr 27 117".
std::string TodayLastPlay();
// Now as " h:nnAM" / " h:nnPM".
std::string NowLastTime();

// The shared data directory, NormalizeDir(Path[2]).
std::string DataDir();
