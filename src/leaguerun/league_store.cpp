/*
 * Keeps the league run's own files under the league root. The bookkeeping state and the held board
 * list are parsed whole or refused with EFileError. The put-out times and the per-origin error
 * counts share one "<key> <number>" line format, read by ReadCounts and written atomically by
 * WriteCounts; failures on these two are logged and swallowed, so the run goes on without them.
 * The leftover sweep does nothing while a players-directory commit journal exists.
 */
#include "leaguerun/league_store.h"

#include <sstream>

#include "league/letters.h"
#include "league/packet_files.h"
#include "maint/leftovers.h"
#include "maint/maint_log.h"
#include "platform/clock.h"
#include "platform/error_log.h"
#include "platform/file_info.h"
#include "platform/files.h"
#include "platform/random.h"
#include "rules/names.h"

namespace {

std::string ErrorsPath(const TLeagueDirs& ADirs) {
  return JoinPath(ADirs.Root, "errors");
}

std::string PutOutPath(const TLeagueDirs& ADirs) {
  return JoinPath(ADirs.Root, "putout");
}

// "<first word> <number>" lines; other lines are skipped.
std::map<std::string, int64_t> ReadCounts(const std::string& APath) {
  std::map<std::string, int64_t> counts;
  // A missing file gives an empty map rather than an error.
  if (!SomethingAt(APath)) return counts;
  std::istringstream in(ReadFileBytes(APath));
  std::string key;
  int64_t value = 0;
  while (in >> key >> value) counts[key] = value;
  return counts;
}

void WriteCounts(const std::string& APath, const std::map<std::string, int64_t>& ACounts) {
  std::string text;
  // The map's key order writes the lines sorted, one pair per line, in the form ReadCounts takes
  // back.
  for (const auto& [key, value] : ACounts) text += key + " " + std::to_string(value) + "\n";
  WriteFileAtomic(APath, text);
}

// Counts one more line for AOrigin today; false when the day's limit is
// reached. The counts of other days go.
bool CountErrorLine(const TLeagueRun& ARun, int32_t AOrigin) {
  const std::string path = ErrorsPath(ARun.League);
  std::map<std::string, int64_t> counts;
  // Keys are "<day>/<box name>"; for day 19000 the prefix is "19000/", and keys of any other day
  // are dropped from the rewritten file.
  const std::string today = std::to_string(LocalDayNumber()) + "/";
  try {
    for (const auto& [key, value] : ReadCounts(path)) {
      if (key.starts_with(today)) counts[key] = value;
    }
  } catch (const EFileError&) {
    // Unreadable counts count from nothing.
  }
  // The first line of the day creates the key at 0. With a limit of 3, calls seeing 0, 1 and 2
  // pass and leave 3; the fourth sees 3 and returns false without writing.
  int64_t& count = counts[today + LinkBoxName(AOrigin)];
  if (count >= ARun.Settings.ErrorLinesPerDay) return false;
  ++count;
  // A failed write is only logged and the line still counts as allowed, so a lost count costs at
  // most extra lines.
  try {
    WriteCounts(path, counts);
  } catch (const EFileError& e) {
    MaintLogError(e.what());
  }
  return true;
}

}  // namespace

void LoadLeagueState(TLeagueRun& ARun) {
  const std::string path = ARun.League.State();
  if (!SomethingAt(path)) {
    // Only when no state file exists yet does the board get a fresh state and a new install id.
    ARun.State = NewLeagueState(ARun.Settings.Name, NewInstallId(GameDraw()));
    MaintLog("This board joins the league " + ARun.Settings.Name + " with install id " +
             InstallIdText(ARun.State.Install) + ".");
    return;
  }
  const auto state = ParseLeagueState(ReadFileBytes(path));
  // ParseLeagueState gives nothing for partial or damaged text, which is refused rather than
  // replaced.
  if (!state) throw EFileError("reading", path, "not a whole league state");
  // A state from another league is never overwritten here; the run stops until the directory is
  // moved aside.
  if (state->League != ARun.Settings.Name) {
    throw EFileError("reading", path,
                     "it belongs to the league " + state->League +
                         "; move the league directory aside to join " + ARun.Settings.Name);
  }
  ARun.State = *state;
}

void LoadHeldBoards(TLeagueRun& ARun) {
  const std::string path = ARun.League.Boards();
  // Reset first, so a missing file leaves an empty list rather than whatever ARun held.
  ARun.Boards = TBoardList{};
  if (!SomethingAt(path)) return;
  const auto list = ParseBoardListText(ReadFileBytes(path));
  if (!list) throw EFileError("reading", path, "not a whole list of boards");
  ARun.Boards = *list;
}

void SaveLeagueState(const TLeagueRun& ARun) {
  WriteFileAtomic(ARun.League.State(), LeagueStateText(ARun.State));
}

std::map<std::string, int64_t> LoadPutOutTimes(const TLeagueDirs& ADirs) {
  try {
    // On a read error every kept packet counts as never put out, which at worst puts some out
    // again.
    return ReadCounts(PutOutPath(ADirs));
  } catch (const EFileError& e) {
    MaintLogError(e.what());
    return {};
  }
}

void SavePutOutTimes(const TLeagueDirs& ADirs, const std::map<std::string, int64_t>& ATimes) {
  try {
    WriteCounts(PutOutPath(ADirs), ATimes);
  } catch (const EFileError& e) {
    MaintLogError(e.what());
  }
}

void LogBadPacket(const TLeagueRun& ARun, int32_t AOrigin, const std::string& ALine) {
  MaintLogError(ALine);
  if (CountErrorLine(ARun, AOrigin)) LogFault("league: " + ALine);
}

void SweepRejectedPackets(const TLeagueRun& ARun) {
  std::vector<std::string> names;
  if (!ListNames(ARun.League.Rejected(), names)) return;
  // With RejectDays 7 the cutoff is now minus 604800 seconds; files modified at or after it stay.
  const int64_t oldest = EpochSeconds() - static_cast<int64_t>(ARun.Settings.RejectDays) * 86400;
  for (const std::string& name : names) {
    const std::string path = JoinPath(ARun.League.Rejected(), name);
    const auto info = InfoOf(path);
    // Entries that cannot be examined or are not regular files are left alone.
    if (!info || info->Kind != TFileKind::Regular || info->Modified >= oldest) continue;
    try {
      DeleteFile(path);
    } catch (const EFileError& e) {
      MaintLogError(e.what());
    }
  }
}

void SweepLeagueLeftovers(const TLeagueRun& ARun) {
  // While the journal exists, files in these directories may be a commit's staged files, so
  // nothing is swept.
  if (SomethingAt(JoinPath(ARun.Dirs.Players, kCommitJournalFile))) return;
  const TLeagueDirs& l = ARun.League;
  std::vector<std::string> dirs = {l.Root,     l.Sent(),      l.Outbox(),   l.Marches(),
                                   l.Parts(),  l.Standings(), l.Rejected(), DeliveriesDir(l)};
  for (const TLeagueBoard& board : ARun.Boards.Boards) {
    // Only boxes of boards the run knows are swept; the hub's box is added separately below.
    if (ARun.Known(board.Number)) dirs.push_back(ARun.OutboundBox(board.Number));
  }
  if (ARun.Known(ARun.Settings.Hub)) dirs.push_back(ARun.OutboundBox(ARun.Settings.Hub));
  for (const std::string& dir : dirs) {
    if (DirectoryExists(dir)) RemoveLeftoverTempFiles(dir, EpochSeconds());
  }
}
