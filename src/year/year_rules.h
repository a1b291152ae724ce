// The year's own draws: its weather and the ruler's death of old age.
#pragma once
#include <cstdint>

#include "combat/action_rules.h"  // TShownLines
#include "platform/random.h"
#include "rules/config.h"

// Weather runs from 2 (poorest) to 10 (best).
constexpr int32_t kPoorestWeather = 2;
constexpr int32_t kBestWeather = 10;

struct TWeatherOutcome {
  int32_t Weather = 0;
  TShownLines Shown;  // the weather's line and a blank line
};

// The weather of a year of a realm of AAcres after a year of ALastWeather
// (0 for none): large realms have less reliable weather, and the same
// weather twice running gets one more draw, which may also give the poorest.
TWeatherOutcome DrawWeather(int64_t AAcres, int32_t ALastWeather, const TDraw& ADraw);

struct TOldAgeOutcome {
  bool Died = false;
  TShownLines Shown;  // the fall of the realm, empty while the ruler lives
};

// Whether a ruler who has now ruled AYearsPlayed years dies of old age: from
// the configured age on (Death, 220 when unreadable), four times in nine.
TOldAgeOutcome ResolveOldAge(int64_t AYearsPlayed, const TVarkandConfig& C, const TDraw& ADraw);
