/*
 * Reads each roster name's player record at most once through the record store and caches it by
 * normalised name, so later requests reuse the first result, failures included. LoadableRealms
 * walks the roster, skips blank lines and lines whose file was already seen, and returns pointers
 * into that cache.
 */
#include "rules/roster_records.h"

#include <unordered_set>

#include "platform/text.h"
#include "rules/names.h"
#include "rules/realm.h"

bool UsableFileName(const std::string& AName) {
  // Also catches the empty name, for which find_first_not_of gives npos, so "", "." and ".." all
  // fail here.
  if (AName.find_first_not_of('.') == std::string::npos) return false;
  for (unsigned char c : AName) {
    // Bytes 0 to 31 and 127 are refused; reading through unsigned char lets bytes of 128 and up
    // pass.
    if (c < 32 || c == 127) return false;
  }
  return true;
}

TRosterRecords::TRosterRecords(const std::string& APlayersDir, const TVarkandConfig& AConfig)
    : FPlayersDir(APlayersDir), FStore(APlayersDir), FConfig(AConfig) {}

std::string TRosterRecords::RankName(int64_t ARank) const {
  return RankTitleOr(FConfig, ARank, "");
}

TLoadedRecord TRosterRecords::ReadNow(const std::string& AName) const {
  TLoadedRecord loaded;
  if (!UsableFileName(AName)) {
    loaded.Result = {TRecordStatus::Missing, "not a usable file name"};
    return loaded;
  }
  TPlayerRecord record;
  record.P.Name = AName;
  loaded.Result = FStore.Load(AName, record);
  // Copied even on failure: Load then leaves the record alone, so Player holds only the name.
  loaded.Player = record.P;
  return loaded;
}

const TLoadedRecord& TRosterRecords::Get(const std::string& AName) {
  const std::string key = NormalizePlayerName(AName);
  auto found = FLoaded.find(key);
  if (found != FLoaded.end()) return found->second;
  // On a miss the disk is read with the name as given, so the first spelling asked for decides
  // what is read for every later spelling with the same key.
  return FLoaded.emplace(key, ReadNow(AName)).first->second;
}

void TRosterRecords::MarkDeleted(const std::string& AName) {
  TLoadedRecord gone;
  gone.Result = {TRecordStatus::Missing, "deleted by this run"};
  // Overwrites any cached entry, so a later Get answers Missing without reading the disk.
  FLoaded[NormalizePlayerName(AName)] = gone;
}

std::vector<TRosterRealm> LoadableRealms(const std::vector<std::string>& ARoster,
                                         TRosterRecords& ARecords) {
  std::vector<TRosterRealm> realms;
  std::unordered_set<std::string> files;
  for (const std::string& line : ARoster) {
    const std::string name = TrimSpaces(line);
    // The file is recorded before the record is read, so a later line naming the same file is
    // skipped even when the first line's record failed to load.
    if (name.empty() || !files.insert(PlayerFileBase(name)).second) continue;
    const TLoadedRecord& loaded = ARecords.Get(name);
    if (loaded.Result.Ok()) realms.push_back({name, &loaded.Player});
  }
  return realms;
}
