// The league's two boards callers read from the honour roll, made from the
// league's standing as the honour roll's own first two are made from the
// roster: "VRK.LEAGUE.1" (the largest realms) and "VRK.LEAGUE.2" (the
// largest armies) in the data directory, each ruler's board beside the name.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "league/standing.h"
#include "rules/config.h"

// The boards' files are this name followed by "1" and "2".
inline constexpr const char* kLeagueBoardFilePrefix = "VRK.LEAGUE.";

// The file of league board AWhich (1 or 2) in the data directory.
std::string LeagueBoardPath(const std::string& ADataDir, int AWhich);

struct TLeagueBoards {
  std::vector<std::string> Realms;  // VRK.LEAGUE.1's lines
  std::vector<std::string> Armies;  // VRK.LEAGUE.2's lines
};

// The two boards' lines: the ten largest realms and armies of the standing.
// ABoardNames gives each board's display name (a board it lacks shows as
// "Board <number>"); AConfig the rank titles.
TLeagueBoards LeagueBoardLines(const TStanding& AStanding, const std::string& ALeagueName,
                               const std::map<int32_t, std::string>& ABoardNames,
                               const TVarkandConfig& AConfig);

// Replaces both files whole, in CR LF lines. Throws EFileError.
void WriteLeagueBoards(const std::string& ADataDir, const TLeagueBoards& ABoards);
