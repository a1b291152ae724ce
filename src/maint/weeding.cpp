#include "maint/weeding.h"

#include <unordered_map>
#include <unordered_set>

#include "maint/maint_dates.h"
#include "maint/maint_log.h"
#include "maint/shared_logs.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/text.h"
#include "rules/commit_journal.h"
#include "rules/names.h"
#include "rules/player.h"
#include "rules/session.h"

namespace {

enum class TVerdict {
  Keep,    // active, never played, or its file could not be loaded
  Remove,  // no player file: off the roster
  Weed,    // inactive long enough
};

// Normalised names of rulers already reported.
using TNameSet = std::unordered_set<std::string>;
// Player file names (PlayerFileBase) and a roster name for each.
using TFileNames = std::unordered_map<std::string, std::string>;

struct TWeeding {
  std::string PlayersDir, LogsDir, MessagesDir;
  int32_t NukeDays = 0;
  int32_t Today = 0;
  int32_t Nuked = 0;
  TFileNames ToRemove;  // the files whose roster lines go: weeded, or no file at all
  TNameSet Reported;    // rulers whose file could not be loaded, logged already
  bool Tidied = false;  // blank or repeated lines taken off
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

void WriteObituary(const TWeeding& AW, const std::string& AName, const std::string& ATitle) {
  const std::string line = "|06" + Timestamp() + " |03" + ATitle + " " + AName +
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
  TPlayersLock lock(AW.PlayersDir);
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
  WriteObituary(AW, AName, ARecords.RankName(now.Player.Stats.Rank));
  try {
    DeleteFile(FeedFileName(AW.MessagesDir, AName));
  } catch (const EFileError&) {
    // A feed left behind is shown to a new realm of that name; harmless.
  }
  return TVerdict::Weed;
}

// Takes off the roster blank lines, the lines of the files in AGone and every
// line whose player file an earlier line has; true when it took any. The
// first line of a realm is the one that stays.
bool TidyRoster(std::vector<std::string>& ARoster, const TFileNames& AGone) {
  std::unordered_set<std::string> seen;
  std::vector<std::string> kept;
  for (const std::string& line : ARoster) {
    const std::string name = TrimSpaces(line);
    if (name.empty()) continue;
    const std::string file = PlayerFileBase(name);
    if (AGone.count(file) == 0 && seen.insert(file).second) kept.push_back(line);
  }
  const bool changed = kept.size() != ARoster.size();
  ARoster = std::move(kept);
  return changed;
}

// Logs and takes off the blank lines and the lines of a realm listed before
// under another spelling (as the game wrote them before it kept one line a
// player file); neither is a failure.
void RemoveRepeatedLines(TWeeding& AW, std::vector<std::string>& ARoster) {
  TFileNames first;
  for (const std::string& line : ARoster) {
    const std::string name = TrimSpaces(line);
    if (name.empty()) {
      MaintLog("|08  - A blank line; removing from roster|07");
      continue;
    }
    const auto [at, isNew] = first.emplace(PlayerFileBase(name), name);
    if (isNew) continue;
    MaintLog("|08  - " + ShownName(name) + " shares " + ShownName(at->second) +
             "'s player file; removing from roster|07");
  }
  AW.Tidied = TidyRoster(ARoster, {});
}

// The roster file as it is now, tidied, less the lines of the files this run
// removed, changed under the roster's lock. A file that is back by now (a
// caller founded a realm during the run) keeps its line; the players' lock
// keeps it so until the roster is written.
void SaveEditedRoster(const TWeeding& AW, TRosterRecords& ARecords) {
  TPlayersLock playersLock(AW.PlayersDir);
  TFileNames gone;
  for (const auto& [file, name] : AW.ToRemove) {
    if (ARecords.ReadNow(name).Result.Status == TRecordStatus::Missing) gone.emplace(file, name);
  }
  ChangeRoster(AW.LogsDir,
               [&](std::vector<std::string>& ARoster) { return TidyRoster(ARoster, gone); });
}

}  // namespace

int32_t WeedInactivePlayers(const std::string& APlayersDir, const std::string& ALogsDir,
                            const std::string& AMessagesDir, std::vector<std::string>& ARoster,
                            int32_t ANukeDays, TRosterRecords& ARecords) {
  MaintLog("|0A- |06Checking for inactive players|07");
  TWeeding w{APlayersDir, ALogsDir, AMessagesDir, ANukeDays, TodayDayOfYear(), 0, {}, {}, false};
  RemoveRepeatedLines(w, ARoster);
  for (const std::string& line : ARoster) {
    const std::string name = TrimSpaces(line);
    TVerdict verdict = Judge(w, name, ARecords.Get(name));
    if (verdict == TVerdict::Weed) {
      if (w.Nuked >= kMaxWeededPerRun) break;
      verdict = WeedOne(w, name, ARecords);
      if (verdict == TVerdict::Weed) ++w.Nuked;
    }
    if (verdict != TVerdict::Keep) w.ToRemove.emplace(PlayerFileBase(name), name);
  }
  TidyRoster(ARoster, w.ToRemove);
  MaintLog("|07  - |0F" + std::to_string(w.Nuked) + "|07 player" + Plurals(w.Nuked) +
           " weeded this run");
  if (w.ToRemove.empty() && !w.Tidied) return w.Nuked;
  try {
    SaveEditedRoster(w, ARecords);
  } catch (const EVrkPlayerError& e) {
    MaintLogError("|0CFailed to save roster: " + e.Reason() + "|07");
  }
  return w.Nuked;
}
