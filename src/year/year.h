// One year of the caller's realm (menu key C).
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "rules/player.h"
#include "ui/call.h"
#include "year/events.h"
#include "year/year_state.h"

// What a year needs from the visit that plays it, and the visit's counters
// it moves.
struct TYearVisit {
  TVarkandPlayer& P;
  TVarkandPlayer& Base;           // P as the visit last loaded or saved it
  const std::string& CallerName;  // a realm rebuilt after old age is founded under it
  int32_t& PlayCallCount;
  int32_t& FightsCallCount;
  int32_t& LastWeather;  // the weather of the visit's last year, 0 for none
  TEventHistory& RecentEvents;
  bool& RoundOver;
  bool& Quitting;  // set when the caller has won the round
  bool& Rebuilt;   // set when the realm starts anew: its next save replaces the record whole
  // Stamps and saves P; false when the realm's record is gone, and the year
  // then stops (the visit has told the caller and is ending).
  std::function<bool()> Save;
};

// Plays one year and returns its values.
TYearState DoNewYear(TCall& ACall, TYearVisit AVisit);
