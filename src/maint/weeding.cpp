#include "maint/weeding.h"

#include <unordered_set>

#include "maint/maint_dates.h"
#include "maint/maint_log.h"
#include "maint/shared_logs.h"
#include "platform/dir_lock.h"
#include "platform/files.h"
#include "platform/text.h"
#include "rules/names.h"
#include "rules/player.h"
#include "rules/session.h"
#include "rules/textutil.h"

namespace {

enum class TVerdict {
  Keep,    // active, never played, or its file could not be loaded
  Remove,  // no player file: off the roster
  Weed,    // inactive long enough
};

// The names to take off the roster, by normalised name.
using TNameSet = std::unordered_set<std::string>;

struct TWeeding {
  std::string PlayersDir, LogsDir, MessagesDir;
  int32_t NukeDays = 0;
  int32_t Today = 0;
  int32_t Nuked = 0;
  TNameSet ToRemove;
  TNameSet Reported;  // rulers whose file could not be loaded, logged already
};

// Days since the record's last play, or -1 when it stores no day.
int32_t AgeOf(const TVarkandPlayer& APlayer, int32_t AToday) {
  const int32_t lastDay = DaysOrdinal(APlayer.LastPlay);
  return lastDay < 0 ? -1 : DaysInactive(lastDay, AToday);
}

// A ruler whose player file exists but cannot be loaded (the file is
// rejected, or the system refuses to read it) keeps the file and its place on
// the roster until the sysop mends or deletes it. Each run reports it once,
// however often the roster lists it, and counts it as an error.
void ReportUnloadable(TWeeding& AW, const std::string& AName, const TRecordResult& AResult) {
  if (!AW.Reported.insert(NormalizePlayerName(AName)).second) return;
  MaintLogError("|0C  - " + ShownName(AName) + " kept: " + AResult.Message + "|07");
}

// The verdict on one record as loaded; logs why a name leaves the roster
// or why a record that cannot be loaded stays.
TVerdict Judge(TWeeding& AW, const std::string& AName, const TLoadedRecord& ALoaded) {
  switch (ALoaded.Result.Status) {
    case TRecordStatus::Missing:
      MaintLog("|08  - " + ShownName(AName) + " has no record; removing from roster|07");
      return TVerdict::Remove;
    case TRecordStatus::Unreadable:
    case TRecordStatus::Failed:
      ReportUnloadable(AW, AName, ALoaded.Result);
      return TVerdict::Keep;
    case TRecordStatus::Ok:
      break;
  }
  const int32_t age = AgeOf(ALoaded.Player, AW.Today);
  return age >= 0 && age >= AW.NukeDays ? TVerdict::Weed : TVerdict::Keep;
}

void WriteObituary(const TWeeding& AW, const std::string& AName, int64_t ARank) {
  const std::string line = "|06" + Timestamp() + " |03" + RankName(ARank) + " " + AName +
                           " was overthrown for becoming an inactive ruler!|07\r\n";
  try {
    AppendLocked(JoinPath(AW.LogsDir, kDeathsFile), line);
  } catch (const EFileError& e) {
    MaintLogError("|08    [deaths log failed: " + e.Reason() + "]|07");
  }
}

// Weeds one ruler whose record looked inactive. Under the players' lock the
// record is read again, so a ruler who logged in since is kept, and the file
// goes before a visit saving at this moment could write it back. The verdict
// on the record as read then.
TVerdict WeedOne(TWeeding& AW, const std::string& AName, TRosterRecords& ARecords) {
  TDirLock lock(AW.PlayersDir);
  const TLoadedRecord now = ARecords.ReadNow(AName);
  const TVerdict verdict = Judge(AW, AName, now);
  if (verdict != TVerdict::Weed) {
    if (now.Result.Ok()) MaintLog("|07  - " + ShownName(AName) + " has played since; kept|07");
    return verdict;
  }
  const int32_t age = AgeOf(now.Player, AW.Today);
  MaintLog("|03  - Weeding |0F" + AName + "|03 (" + std::to_string(age) + " days inactive)|07");
  const TRecordResult deleted = ARecords.Store().Delete(AName);
  if (deleted.Status == TRecordStatus::Failed) {
    MaintLogError("|0C    [" + deleted.Message + "; kept]|07");
    return TVerdict::Keep;
  }
  ARecords.MarkDeleted(AName);
  WriteObituary(AW, AName, now.Player.Stats.Rank);
  try {
    DeleteFile(AW.MessagesDir + SafeFileName(AName));
  } catch (const EFileError&) {
    // A feed left behind is shown to a new realm of that name; harmless.
  }
  return TVerdict::Weed;
}

// The roster file as it is now, less the names this run removed, written
// under the roster's lock. A removed name that has a player file again by now
// (a caller logged in during the run) stays.
void SaveEditedRoster(const TWeeding& AW, TRosterRecords& ARecords) {
  TDirLock playersLock(AW.PlayersDir);
  TDirLock rosterLock(AW.LogsDir);
  std::vector<std::string> roster = LoadRoster(AW.LogsDir);
  TNameSet gone;
  for (const std::string& key : AW.ToRemove) {
    if (ARecords.ReadNow(key).Result.Status == TRecordStatus::Missing) gone.insert(key);
  }
  std::erase_if(roster,
                [&](const std::string& line) { return gone.count(NormalizePlayerName(line)) > 0; });
  SaveRoster(AW.LogsDir, roster);
}

void RemoveFromList(std::vector<std::string>& ARoster, const TNameSet& ANames) {
  std::erase_if(ARoster, [&](const std::string& line) {
    return ANames.count(NormalizePlayerName(line)) > 0;
  });
}

}  // namespace

int32_t WeedInactivePlayers(const std::string& APlayersDir, const std::string& ALogsDir,
                            const std::string& AMessagesDir, std::vector<std::string>& ARoster,
                            int32_t ANukeDays, TRosterRecords& ARecords) {
  MaintLog("|0A- |06Checking for inactive players|07");
  TWeeding w{APlayersDir, ALogsDir, AMessagesDir, ANukeDays, TodayDayOfYear(), 0, {}, {}};
  for (const std::string& line : ARoster) {
    const std::string name = TrimSpaces(line);
    if (name.empty()) continue;
    TVerdict verdict = Judge(w, name, ARecords.Get(name));
    if (verdict == TVerdict::Weed) {
      if (w.Nuked >= MAX_WEEDED_PER_RUN) break;
      verdict = WeedOne(w, name, ARecords);
      if (verdict == TVerdict::Weed) ++w.Nuked;
    }
    if (verdict != TVerdict::Keep) w.ToRemove.insert(NormalizePlayerName(name));
  }
  RemoveFromList(ARoster, w.ToRemove);
  MaintLog("|07  - |0F" + std::to_string(w.Nuked) + "|07 player" + Plurals(w.Nuked) +
           " weeded this run");
  if (w.Nuked > 0) {
    try {
      SaveEditedRoster(w, ARecords);
    } catch (const EVrkPlayerError& e) {
      MaintLogError("|0CFailed to save roster: " + e.Reason() + "|07");
    }
  }
  return w.Nuked;
}
