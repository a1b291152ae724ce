/*
 * Reads a board's league keys out of the configuration into a TLeagueSettings. LeagueSettingsOf
 * decides all-or-none over the five required keys, then checks the name, the two board numbers and
 * the two directories in that order, compares the directories, and lets each key of kCountKeys
 * overwrite its default. Every check throws EVrkConfigError with a long message and a short one,
 * so the first bad key stops the reading. PlayingLeague wraps this for callers that only need to
 * know whether a league is played.
 */
#include "league/league_settings.h"

#include <array>

#include "platform/file_info.h"
#include "rules/config.h"
#include "rules/names.h"
#include "rules/session.h"

namespace {

// The keys that make a league, in the order a missing one is named.
constexpr std::array<const char*, 5> kLeagueKeys = {"LEAGUE", "LEAGUEBOARD", "LEAGUEHUB",
                                                    "LEAGUEOUTBOUND", "LEAGUEINBOUND"};

// Board numbers are read from 1 to this, so 0 and four-digit numbers are refused.
constexpr int32_t kHighestBoard = 999;

// The limits of the keys with a default, and what their numbers count.
struct TCountKey {
  const char* Key;
  // A pointer to member, so ReadCount can write whichever field the row names; Low and High are
  // both inclusive.
  int32_t TLeagueSettings::*Field;
  int32_t Low, High;
  const char* Unit;
};
// One row per optional key; a key left empty keeps the struct's default, e.g. ResendMinutes stays
// 60.
const std::array<TCountKey, 4> kCountKeys = {{
    {"LEAGUERESEND", &TLeagueSettings::ResendMinutes, 0, 10080, "minutes"},
    {"LEAGUEREJECTDAYS", &TLeagueSettings::RejectDays, 1, 3650, "days"},
    {"LEAGUEERRORLINES", &TLeagueSettings::ErrorLinesPerDay, 1, 10000, "lines a day"},
    {"LEAGUEMARCHES", &TLeagueSettings::MarchesPerDay, 0, 100, "marches a day"},
}};

// Only ASCII digits count: "-1", "+5", " 7" and "" are all refused.
bool IsDigits(const std::string& AText) {
  return !AText.empty() && AText.find_first_not_of("0123456789") == std::string::npos;
}

// A plain number (digits only) within ALow..AHigh; nothing else is read as one.
bool ReadPlainNumber(const std::string& AText, int32_t ALow, int32_t AHigh, int32_t& AValue) {
  // Nine digits at most keep std::stoi inside int32_t (999999999 is below 2147483647), so the
  // range check decides rather than an exception; leading zeros pass, and "007" reads as 7.
  if (!IsDigits(AText) || AText.size() > 9) return false;
  AValue = std::stoi(AText);
  return AValue >= ALow && AValue <= AHigh;
}

// True when the five keys are set, false when none is; a configuration
// error naming the first missing key when only some are.
bool LeagueConfigured(const TVarkandConfig& AConfig) {
  // Example: LEAGUE and LEAGUEHUB set and the rest empty: any becomes true, missing keeps
  // "LEAGUEBOARD", the first empty key in kLeagueKeys order, and the throw names it.
  std::string missing;
  bool any = false;
  for (const char* key : kLeagueKeys) {
    if (!AConfig.GetExtra(key).empty()) {
      any = true;
    } else if (missing.empty()) {
      missing = key;
    }
  }
  if (any && !missing.empty()) {
    throw EVrkConfigError(missing + " is not set: a league needs " + LeagueKeyList(),
                          missing + " is not set");
  }
  // No key set returns false with no error: the board is simply in no league.
  return any;
}

std::string LeagueName(const TVarkandConfig& AConfig) {
  const std::string name = AConfig.GetExtra("LEAGUE");
  if (IsUsablePlayerName(name)) return name;
  throw EVrkConfigError(
      "LEAGUE cannot name a league: a league's name follows a ruler's (not only dots, at most " +
          std::to_string(kMaxNameLength) + " characters, no control characters)",
      "LEAGUE cannot name a league");
}

int32_t BoardNumber(const TVarkandConfig& AConfig, const std::string& AKey) {
  const std::string text = AConfig.GetExtra(AKey);
  int32_t board = 0;
  if (ReadPlainNumber(text, 1, kHighestBoard, board)) return board;
  throw EVrkConfigError(AKey + "=" + text + " is not a board number: write one from 1 to " +
                            std::to_string(kHighestBoard),
                        AKey + " is not a board number");
}

void ReadCount(const TVarkandConfig& AConfig, const TCountKey& ACount, TLeagueSettings& ASettings) {
  const std::string text = AConfig.GetExtra(ACount.Key);
  if (text.empty()) return;  // the default
  int32_t value = 0;
  if (!ReadPlainNumber(text, ACount.Low, ACount.High, value)) {
    throw EVrkConfigError(std::string(ACount.Key) + "=" + text +
                              " cannot be used: write a number of " + ACount.Unit + " from " +
                              std::to_string(ACount.Low) + " to " + std::to_string(ACount.High),
                          std::string(ACount.Key) + " cannot be used");
  }
  // Writes through the row's member pointer; a value outside Low..High, e.g. LEAGUEREJECTDAYS=0,
  // has already thrown above.
  ASettings.*ACount.Field = value;
}

// The boxes of the two directories would be one: this board would read its
// own packets as arrivals.
void RequireSeparateBoxes(const TLeagueSettings& ASettings) {
  // Compares the paths after ResolvedPath rather than the configured texts.
  if (ResolvedPath(ASettings.OutboundDir) != ResolvedPath(ASettings.InboundDir)) return;
  throw EVrkConfigError("LEAGUEOUTBOUND and LEAGUEINBOUND name the same directory (" +
                            ASettings.OutboundDir + "); give each its own",
                        "LEAGUEOUTBOUND and LEAGUEINBOUND name the same directory");
}

}  // namespace

std::string LeagueKeyList() {
  std::string text;
  for (size_t i = 0; i < kLeagueKeys.size(); ++i) {
    // A separator goes before every key but the first; the last one (i = 4) gets " and ", the
    // others ", ".
    if (i > 0) text += i + 1 == kLeagueKeys.size() ? " and " : ", ";
    text += kLeagueKeys[i];
  }
  return text;
}

TLeagueSettings LeagueSettingsOf(const TVarkandConfig& AConfig, const std::string& AConfigDir) {
  TLeagueSettings settings;
  // With no league key set, the all-default settings come back with Enabled false.
  if (!LeagueConfigured(AConfig)) return settings;
  settings.Enabled = true;
  // The name and the boards are checked before the directories are resolved, so their errors are
  // reported first.
  settings.Name = LeagueName(AConfig);
  settings.Board = BoardNumber(AConfig, "LEAGUEBOARD");
  settings.Hub = BoardNumber(AConfig, "LEAGUEHUB");
  settings.OutboundDir = ConfiguredDirectory(AConfig.GetExtra("LEAGUEOUTBOUND"), AConfigDir);
  settings.InboundDir = ConfiguredDirectory(AConfig.GetExtra("LEAGUEINBOUND"), AConfigDir);
  // Runs before the counts, so a shared directory is reported even when a count is also bad.
  RequireSeparateBoxes(settings);
  for (const TCountKey& count : kCountKeys) ReadCount(AConfig, count, settings);
  return settings;
}

std::optional<TLeagueSettings> PlayingLeague(const TVarkandConfig& AConfig) {
  // Only EVrkConfigError is caught: a half-configured or bad league reads as none, while any other
  // exception still reaches the caller.
  try {
    TLeagueSettings settings = LeagueSettingsOf(AConfig, "");
    if (settings.Enabled) return settings;
  } catch (const EVrkConfigError&) {
  }
  return std::nullopt;
}
