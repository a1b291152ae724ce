/*
 * Moves standings between the boards and the hub. ShareOwnStanding builds this board's standing
 * from its living realms. When that is due and changed, it sends the standing to the hub in parts,
 * or on the hub writes it to the held file; the state keeps a digest, the day and a stamp to
 * decide when. ApplyStandingRecords takes in parts that arrive by packet. MergeLeagueStanding, on
 * the hub, combines the held standings of the boards not suspended and sends the result to every
 * other board. WriteLeagueBoardsWhenDue renders the held league standing into the two league
 * boards.
 */
#include "leaguerun/standing_share.h"

#include <algorithm>
#include <map>
#include <utility>

#include "league/outbox.h"
#include "league/standing.h"
#include "league/standing_boards.h"
#include "league/standing_files.h"
#include "leaguerun/league_commit.h"
#include "maint/maint_log.h"
#include "platform/clock.h"
#include "platform/files.h"

namespace {

// A board's standing goes at least this often when it changed.
constexpr int64_t kStandingEverySeconds = 3600;

// What the standing's realms are, for telling whether they changed.
std::string RealmsDigest(const std::vector<TStandingEntry>& ARealms) {
  std::string text;
  // The digest is a checksum of the realms' record lines with their count appended, such as
  // "<checksum>/12" for twelve realms.
  for (const TStandingEntry& realm : ARealms) text += RecordLine(RealmRecord(realm, false)) + "\n";
  return PacketChecksum(text) + "/" + std::to_string(ARealms.size());
}

void Commit(TLeagueRun& ARun, const TLeagueChanges& AChanges, const TLeagueState& ANext) {
  {
    TPlayersLock lock(ARun.Dirs.Players);
    CommitLeagueChanges(ARun, lock, AChanges, ANext);
  }
  WriteLeagueLines(ARun, AChanges);
}

void SendParts(const TStanding& AStanding, int32_t ADestination, TLeagueChanges& AChanges) {
  // Each part is cut to fit the outbox entry budget and sent as a whole entry.
  for (std::vector<TRecord>& part : StandingPartRecords(AStanding, kOutboxEntryBudget)) {
    AChanges.SendWhole(ADestination, std::move(part));
  }
}

}  // namespace

std::string ApplyStandingRecords(const TLeagueRun& ARun, const TPacket& APacket,
                                 std::span<const TRecord> AGroup, TLeagueChanges& AChanges) {
  const TStandingPartRead read = ReadStandingPart(AGroup, APacket.Id.Origin, ARun.Settings.Hub);
  if (!read.Ok()) return read.Error;
  // The league's standing is taken on any board, but a single board's standing only on the hub.
  if (read.Part.Board != kLeagueStandingBoard && !ARun.Settings.IsHub()) {
    return "a board's standing sent to a board that is not the hub";
  }
  ApplyStandingPart(ARun.League, read.Part, AChanges);
  return "";
}

void ShareOwnStanding(TLeagueRun& ARun, bool ARecordsChanged) {
  const int64_t today = LocalDayNumber();
  const int64_t now = EpochSeconds();
  // Sharing is skipped when records did not change, a standing already went today, and the last
  // one went less than an hour ago.
  if (!ARecordsChanged && today == ARun.State.StandingSentDay &&
      now - ARun.State.StandingStamp < kStandingEverySeconds) {
    return;
  }
  // The stamp always rises: a last stamp of 1000 and a clock reading of 990 give 1001.
  TStanding standing{ARun.Me(), std::max(now, ARun.State.StandingStamp + 1),
                     LivingRealms(ARun.Me(), ARun.Dirs, ARun.Config)};
  const std::string digest = RealmsDigest(standing.Realms);
  // An unchanged digest on the same day sends nothing, even after changed records; on a new day
  // the standing goes even when unchanged.
  if (digest == ARun.State.StandingSent && today == ARun.State.StandingSentDay) return;
  TLeagueState next = ARun.State;
  next.StandingSent = digest;
  next.StandingSentDay = today;
  next.StandingStamp = standing.Stamp;
  TLeagueChanges changes;
  if (ARun.Settings.IsHub()) {
    changes.PutFile(HeldStandingPath(ARun.League, ARun.Me()), StandingFileText(standing));
  } else {
    SendParts(standing, ARun.Settings.Hub, changes);
  }
  Commit(ARun, changes, next);
  MaintLog("This board's standing: " + std::to_string(standing.Realms.size()) + " realms.");
}

void MergeLeagueStanding(TLeagueRun& ARun) {
  std::vector<int32_t> boards;
  for (const TLeagueBoard& board : ARun.Boards.Boards) {
    // The standings of suspended boards are left out of the merge.
    if (!board.Suspended) boards.push_back(board.Number);
  }
  TLeagueChanges changes;
  TStandingMerge merge = MergeStandings(ARun.League, boards, EpochSeconds(), changes);
  if (!merge.Changed) return;
  // Before sending, the merged standing is labelled as the league's, which ApplyStandingRecords
  // accepts on boards that are not the hub.
  merge.Standing.Board = kLeagueStandingBoard;
  for (const TLeagueBoard& board : ARun.Boards.Boards) {
    if (board.Number != ARun.Me()) SendParts(merge.Standing, board.Number, changes);
  }
  Commit(ARun, changes, ARun.State);
  MaintLog("The league's standing: " + std::to_string(merge.Standing.Realms.size()) +
           " realms; sent to every board.");
}

void WriteLeagueBoardsWhenDue(const TLeagueRun& ARun) {
  // Board 1's file stands for both boards: if it exists and the standing did not change in this
  // run, nothing is written.
  if (!ARun.StandingChanged && SomethingAt(LeagueBoardPath(ARun.Dirs.Data, 1))) return;
  TStandingFile held = ReadStandingFile(ARun.League.Standing());
  // A read problem is logged, and the boards are still written from whatever was read.
  if (!held.Problem.empty()) MaintLogError(ARun.League.Standing() + ": " + held.Problem);
  const TStanding standing{kLeagueStandingBoard, held.Standing.Stamp,
                           std::move(held.Standing.Realms)};
  std::map<int32_t, std::string> names;
  for (const TLeagueBoard& board : ARun.Boards.Boards) names[board.Number] = board.Name;
  WriteLeagueBoards(ARun.Dirs.Data,
                    LeagueBoardLines(standing, ARun.Settings.Name, names, ARun.Config));
}
