// A board's league settings, read from the configuration file's LEAGUE...
// keys. No league key set: the board is in no league and nothing of the
// league runs. Some but not all of the five keys that make a league: a
// configuration error naming the first missing key.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

class TVarkandConfig;

struct TLeagueSettings {
  bool Enabled = false;
  std::string Name;          // LEAGUE: the league's name (a ruler's name's rules)
  int32_t Board = 0;         // LEAGUEBOARD: this board's number, 1..999
  int32_t Hub = 0;           // LEAGUEHUB: the hub's number, 1..999
  std::string OutboundDir;   // LEAGUEOUTBOUND: one box a destination board
  std::string InboundDir;    // LEAGUEINBOUND: one box a source board
  int32_t ResendMinutes = 60;    // LEAGUERESEND: 0 = at every league run
  int32_t RejectDays = 14;       // LEAGUEREJECTDAYS: rejected packets kept
  int32_t ErrorLinesPerDay = 20; // LEAGUEERRORLINES: VRK.ERROR lines per origin a day
  int32_t MarchesPerDay = 1;     // LEAGUEMARCHES: marches a ruler may send a day

  bool IsHub() const { return Enabled && Board == Hub; }
};

// The five keys that make a league, as a sysop's message lists them:
// "LEAGUE, LEAGUEBOARD, LEAGUEHUB, LEAGUEOUTBOUND and LEAGUEINBOUND".
std::string LeagueKeyList();

// The settings of AConfig; relative directories are taken from AConfigDir
// (the configuration file's directory), as the game's PATH keys are.
// Throws EVrkConfigError naming the key for a half-configured league or a
// value out of range.
TLeagueSettings LeagueSettingsOf(const TVarkandConfig& AConfig, const std::string& AConfigDir);

// The settings of a board that plays in a league; nothing when it plays in
// none. A league half configured counts as none here (the league run and the
// setup check report it): the game goes on as a board of its own.
std::optional<TLeagueSettings> PlayingLeague(const TVarkandConfig& AConfig);
