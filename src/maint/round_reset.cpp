#include "maint/round_reset.h"

#include <vector>

#include "maint/boards.h"
#include "maint/hall_of_fame.h"
#include "maint/leaderboards.h"
#include "maint/maint_log.h"
#include "rules/roster_records.h"
#include "platform/dir_lock.h"
#include "platform/files.h"
#include "platform/text.h"
#include "rules/commit_journal.h"
#include "rules/names.h"
#include "rules/player.h"
#include "rules/record_store.h"
#include "rules/session.h"

namespace {

const std::string kBanner(56, '=');

// Marks a round whose winner the hall of fame has counted, so that a reset
// interrupted and run again counts the winner once. It holds the round-end
// flag's line (which round) and then the hall of fame as it is to be written.
// The leading dot and the lower-case name keep it apart from every file the
// game names.
const char* const kCountedMarker = ".vrk-round-counted";

// Deleted in this order; every other file of the data directory stays.
std::vector<std::string> RoundFiles() {
  return {kRosterFile,    kNewsFile,    kDeathsFile,  kWallFile,
          kGambleLogFile, BoardName(1), BoardName(2), kRoundOverFile};
}

// The first line of the round-end flag, trimmed; "" when there is none or
// it cannot be read.
std::string ReadOverLine(const std::string& ALogsDir) {
  const std::string path = JoinPath(ALogsDir, kRoundOverFile);
  if (!FileExists(path)) return std::string();
  try {
    const std::vector<std::string> lines = SplitLines(ReadFileBytes(path));
    return lines.empty() ? std::string() : TrimSpaces(lines.front());
  } catch (const EFileError&) {
    return std::string();
  }
}

// A file that cannot be deleted survives into the new round: the sysop must
// hear of it.
void DeleteRoundFile(const std::string& APath) {
  try {
    DeleteFile(APath);
  } catch (const EFileError& e) {
    const size_t slash = APath.find_last_of('/');
    const std::string name = slash == std::string::npos ? APath : APath.substr(slash + 1);
    MaintLogError("|0C  Failed to delete " + name + ": " + e.Reason() + "|07");
  }
}

// The hall of fame as a reset interrupted in this round meant to write it, or
// "" when no reset of this round got that far.
bool PendingHall(const std::string& ALogsDir, const std::string& AOverLine, std::string& AHall) {
  const std::string marker = JoinPath(ALogsDir, kCountedMarker);
  if (!FileExists(marker)) return false;
  std::string content;
  try {
    content = ReadFileBytes(marker);
  } catch (const EFileError&) {
    return false;
  }
  const size_t end = content.find('\n');
  if (end == std::string::npos || content.substr(0, end) != AOverLine) return false;
  AHall = content.substr(end + 1);
  return true;
}

// Counts the winner in the hall of fame once per round: the new hall of fame
// is first written to the marker, then to the hall of fame, so a run that
// stops anywhere in between leaves the next run the same content to write.
bool CountWinnerOnce(const std::string& ALogsDir, const std::string& AOverLine,
                     const std::string& AWinner) {
  TDirLock lock(ALogsDir);
  std::string hall;
  if (!PendingHall(ALogsDir, AOverLine, hall)) {
    std::string current;
    if (!ReadHallOfFame(ALogsDir, current)) return false;
    hall = HallWithCrowning(current, AWinner);
    try {
      WriteFileAtomic(JoinPath(ALogsDir, kCountedMarker), AOverLine + "\n" + hall);
    } catch (const EFileError& e) {
      LogHallFailure(e.Reason());
      return false;
    }
  }
  return WriteHallOfFame(ALogsDir, hall);
}

// Deletes a realm's player file, feed and mailbox under the players' lock,
// so that a visit saving at that moment cannot bring the realm back.
void PurgeRealm(const TRecordStore& AStore, const std::string& APlayersDir,
                const std::string& AMessagesDir, const std::string& AMailDir,
                const std::string& AName) {
  if (!UsableFileName(AName)) return;
  TPlayersLock lock(APlayersDir);
  AStore.Delete(AName);  // a failure leaves the file for the new round
  DeleteRoundFile(FeedFileName(AMessagesDir, AName));
  DeleteRoundFile(MailboxFileName(AMailDir, AName));
}

void PurgeRealms(const std::string& APlayersDir, const std::string& ALogsDir,
                 const std::string& AMessagesDir, const std::string& AMailDir) {
  const std::vector<std::string> roster = LoadRoster(ALogsDir);
  const TRecordStore store(APlayersDir);
  for (const std::string& line : roster) {
    const std::string name = TrimSpaces(line);
    if (!name.empty()) PurgeRealm(store, APlayersDir, AMessagesDir, AMailDir, name);
  }
  MaintLog("|07  - " + std::to_string(roster.size()) + " player record" + Plurals(roster.size()) +
           " purged|07");
}

void DeleteRoundFiles(const std::string& ALogsDir) {
  // Under the roster's lock too: a login adding itself to the roster must not
  // write the old roster back.
  TDirLock lock(ALogsDir);
  DeleteRoundFile(RosterFileName(ALogsDir));
  for (const std::string& name : RoundFiles()) DeleteRoundFile(JoinPath(ALogsDir, name));
  DeleteRoundFile(JoinPath(ALogsDir, kCountedMarker));
  MaintLog("|07  - Round aggregate files deleted|07");
}

}  // namespace

std::string ReadOverWinner(const std::string& ALogsDir) {
  return SplitCrowningLine(ReadOverLine(ALogsDir)).Name;
}

bool RoundReset(const std::string& APlayersDir, const std::string& ALogsDir,
                const std::string& AMessagesDir, const std::string& AMailDir) {
  if (!FileExists(JoinPath(ALogsDir, kRoundOverFile))) return false;
  const std::string overLine = ReadOverLine(ALogsDir);
  std::string winner = SplitCrowningLine(overLine).Name;
  if (winner.empty()) winner = "(unknown)";
  MaintLog("|0E" + kBanner + "|07");
  MaintLog("|0F  ROUND OVER -- Resetting (winner: " + ShownName(winner) + ")|07");
  MaintLog("|0E" + kBanner + "|07");
  if (winner != "(unknown)" && CountWinnerOnce(ALogsDir, overLine, winner)) {
    MaintLog("|0A  - " + ShownName(winner) + " added to Hall of Fame|07");
  }
  PurgeRealms(APlayersDir, ALogsDir, AMessagesDir, AMailDir);
  DeleteRoundFiles(ALogsDir);
  GenerateLastEmperors(ALogsDir, 10);
  GenerateHallOfFame(ALogsDir, 10);
  MaintLog("|0A  - New round ready. Next caller starts fresh.|07");
  MaintLogEmpty();
  return true;
}
