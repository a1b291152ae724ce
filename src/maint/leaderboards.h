// The four leaderboard files callers view from the game's menus: the largest
// realms ("VRK.TOP10.1"), the largest armies ("VRK.TOP10.2"), the last
// emperors ("VRK.TOP10.3") and the hall of fame ("VRK.TOP10.4", built in
// hall_of_fame.h). Each is replaced whole, so a caller reads the old board or
// the new one, never part of either.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "rules/roster_records.h"
#include "platform/text.h"  // FitLeft, FitRight: the boards' fixed-width fields (a number
                            // too long loses its last digits)

struct TPlayerSortEntry {
  std::string Name;
  int32_t Rank = 0;
  std::string Title;  // the rank's title, "" for none
  int64_t Acres = 0;
  int64_t Army = 0;
};

using TPlayerSortArray = std::vector<TPlayerSortEntry>;

// The roster's loadable records, in roster order, with their rank titles.
TPlayerSortArray RosterSortEntries(const std::vector<std::string>& ARoster, TRosterRecords& ARecords);

// Stable sorts, largest first.
void SortByAcres(TPlayerSortArray& AArr);
void SortByArmy(TPlayerSortArray& AArr);

// One of the first two boards; AField "acres" lists acres, anything else the
// army. A failure is logged and counted; false then.
bool WriteTopFile(const std::string& APath, const std::string& ATitle, const TPlayerSortArray& AArr,
                  int32_t ACount, const std::string& AField);

// "VRK.TOP10.1" and "VRK.TOP10.2" from the roster's loadable records.
void GenerateTopTen(const std::string& APlayersDir, const std::string& ALogsDir,
                    const std::vector<std::string>& ARoster, TRosterRecords& ARecords);

// "VRK.TOP10.3" from the crowning log "Vrk.Emperor", newest first. Throws
// A log or board that cannot be read or written is logged and counted.
void GenerateLastEmperors(const std::string& ALogsDir, int32_t ALimit);
