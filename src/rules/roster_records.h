// The player records of a roster, each read once through the record layer:
// a maintenance run's weeding and leaderboards share them, and a league
// board's standing is made from them.
#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "rules/config.h"
#include "rules/player.h"
#include "rules/record_store.h"

// True when a roster name can name a file of its own: not empty, not made
// only of dots, and free of control bytes (a NUL would cut the name short and
// name another player's file). The game refuses every other name at login,
// so no other name can have files; the run never touches a file for one.
bool UsableFileName(const std::string& AName);

struct TLoadedRecord {
  TRecordResult Result;   // Ok, Missing, Unreadable or Failed
  TVarkandPlayer Player;  // the record when Ok
};

class TRosterRecords {
 public:
  // AConfig gives the rank titles.
  TRosterRecords(const std::string& APlayersDir, const TVarkandConfig& AConfig);

  // The record of a trimmed roster name, read on first request. A name that
  // is not a usable file name is Missing without a look at the disk.
  const TLoadedRecord& Get(const std::string& AName);

  // The record as the file holds it now (not remembered).
  TLoadedRecord ReadNow(const std::string& AName) const;

  // Remembers that this run deleted the record.
  void MarkDeleted(const std::string& AName);

  // The rank's title from the configuration when the rank is 0 to 15, else "".
  std::string RankName(int64_t ARank) const;

  const TRecordStore& Store() const { return FStore; }
  const std::string& PlayersDir() const { return FPlayersDir; }

 private:
  std::string FPlayersDir;
  TRecordStore FStore;
  const TVarkandConfig& FConfig;
  std::unordered_map<std::string, TLoadedRecord> FLoaded;  // by normalised name
};

// A realm of the roster whose record loads: its trimmed roster name and the
// record (held by the TRosterRecords it came from, as long as it lives).
struct TRosterRealm {
  std::string Name;
  const TVarkandPlayer* Player = nullptr;
};

// The roster's realms whose records load, in roster order, each once: a line
// whose player file an earlier line names already is left out.
std::vector<TRosterRealm> LoadableRealms(const std::vector<std::string>& ARoster,
                                         TRosterRecords& ARecords);
