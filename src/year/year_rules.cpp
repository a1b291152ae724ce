/*
 * Draws the year's weather and decides whether an aged ruler dies. Each function returns its value
 * together with the lines to show, and neither writes to a terminal. All randomness comes from the
 * TDraw handed in, so a scripted draw fixes the outcome.
 */
#include "year/year_rules.h"

#include <string>

#include "platform/text.h"

namespace {

// The table is indexed by weather minus kPoorestWeather, so its nine entries must stay in step
// with the range from kPoorestWeather to kBestWeather.
const char* const kWeatherTexts[] = {
    "Poor Weather Conditions.  Crops Suffer.",  // 2
    "Early Freeze.  Crops Were Affected.",      // 3
    "Flash Floods.  Too Much Rain.",            // 4
    "Average Weather.  Good Year.",             // 5
    "Fine Weather.  Long Summer.",              // 6
    "Good Weather.  Long Summer.",              // 7
    "Fantastic Weather!  Great Year!",          // 8
    "Outstanding Weather!  Crops Flourish!",    // 9
    "Perfect Weather!  Fantastic Crops!",       // 10
};

// The age at which rulers may die when the configured one is unreadable.
constexpr int64_t kDefaultDeathAge = 220;

// The best weather a realm of AAcres can have.
int32_t WeatherMaxFor(int64_t AAcres) {
  // Acreage caps the weather: above 100000 acres the best is 5, and above 10000 it is 8. For
  // example, 50000 acres gives a cap of 8.
  if (AAcres > 100000) return 5;
  if (AAcres > 10000) return 8;
  return kBestWeather;
}

}  // namespace

TWeatherOutcome DrawWeather(int64_t AAcres, int32_t ALastWeather, const TDraw& ADraw) {
  const int32_t weatherMax = WeatherMaxFor(AAcres);
  TWeatherOutcome o;
  // This draw spans 3 up to weatherMax, so the poorest weather can come only from the redraw. With
  // a cap of 5 it gives 3, 4 or 5.
  o.Weather = static_cast<int32_t>(ADraw.Random(weatherMax - 2) + 3);
  // A repeat is redrawn once over 2 to weatherMax, and whatever that gives is kept. An
  // ALastWeather of 0 never matches, since the first draw is at least 3.
  if (o.Weather == ALastWeather) {
    o.Weather = static_cast<int32_t>(ADraw.Random(weatherMax - 1) + kPoorestWeather);
  }
  o.Shown.push_back(std::string("|0A") + kWeatherTexts[o.Weather - kPoorestWeather] + "|07");
  o.Shown.push_back("");
  return o;
}

TOldAgeOutcome ResolveOldAge(int64_t AYearsPlayed, const TVarkandConfig& C, const TDraw& ADraw) {
  TOldAgeOutcome o;
  // Below the configured age no draw is made at all.
  if (AYearsPlayed < TokenToInt64(C.Death, kDefaultDeathAge)) return o;
  // The roll runs 1 to 9. The ruler lives on 1 to 5 and dies on 6 to 9.
  if (ADraw.Random(9) + 1 <= 5) return o;
  o.Died = true;
  o.Shown.push_back("");
  o.Shown.push_back("|0C                     ** Your Varkand has fallen! **|07");
  o.Shown.push_back("|03      After " + std::to_string(AYearsPlayed) +
                    " years of rule, you died of old age.|07");
  o.Shown.push_back("");
  return o;
}
