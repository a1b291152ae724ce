#include "leaguerun/receive.h"

#include <algorithm>

#include "league/packet_files.h"
#include "leaguerun/acknowledge.h"
#include "leaguerun/apply_records.h"
#include "leaguerun/league_commit.h"
#include "leaguerun/league_store.h"
#include "maint/maint_log.h"
#include "platform/clock.h"
#include "platform/file_info.h"
#include "platform/files.h"

namespace {

struct TArrival {
  std::string Path;
  std::string Name;
  int32_t Box = 0;  // the board whose inbound box it came in
  TPacketRead Read;

  // Who the packet says sent it, or failing that its name, or its box.
  int32_t Origin() const {
    if (Read.Packet) return Read.Packet->Id.Origin;
    const TInboundName name = ClassifyInboundName(Name);
    return name.Name.Origin != 0 ? name.Name.Origin : Box;
  }
};

std::vector<int32_t> BoxesToRead(const TLeagueRun& ARun) {
  if (!ARun.Settings.IsHub()) return {ARun.Settings.Hub};
  // Every box, listed board or not: a packet from a board the hub does not
  // know is refused, not left lying.
  std::vector<std::string> names;
  std::vector<int32_t> boxes;
  if (!ListNames(ARun.Settings.InboundDir, names)) return boxes;
  for (const std::string& name : names) {
    const int32_t board = BoardOfLinkBoxName(name);
    if (board != 0 && board != ARun.Me()) boxes.push_back(board);
  }
  std::sort(boxes.begin(), boxes.end());
  return boxes;
}

TPacketRead ReadArrival(const std::string& APath) {
  const int64_t size = FileSize(APath);
  if (size > static_cast<int64_t>(kMaxPacketBytes)) {
    return {std::nullopt, "over " + std::to_string(kMaxPacketBytes) + " bytes", false};
  }
  try {
    return ParsePacket(ReadFileBytes(APath));
  } catch (const EFileError& e) {
    return {std::nullopt, e.what(), false};
  }
}

// The packets of every box read, in the order they are applied: each
// stream's by number.
std::vector<TArrival> Arrivals(const TLeagueRun& ARun) {
  std::vector<TArrival> arrivals;
  for (int32_t box : BoxesToRead(ARun)) {
    const std::string dir = ARun.InboundBox(box);
    std::vector<std::string> names;
    if (!ListInboundPackets(dir, names)) continue;
    for (const std::string& name : names) {
      const std::string path = JoinPath(dir, name);
      arrivals.push_back({path, name, box, ReadArrival(path)});
    }
  }
  auto key = [](const TArrival& A) {
    const TPacketId id = A.Read.Packet ? A.Read.Packet->Id : TPacketId{};
    return std::make_tuple(id.Origin, id.Install, id.Destination, id.Seq, A.Name);
  };
  std::sort(arrivals.begin(), arrivals.end(),
            [&](const TArrival& A, const TArrival& B) { return key(A) < key(B); });
  return arrivals;
}

class TReceiver {
 public:
  explicit TReceiver(TLeagueRun& ARun) : FRun(ARun) {}

  void Take(const TArrival& AArrival) {
    try {
      TakeOne(AArrival);
    } catch (const EFileError& e) {
      MaintLogError(std::string(e.what()) + " (" + AArrival.Name + " waits for the next run)");
    }
  }

  const TReceiveCounts& Counts() const { return FCounts; }

 private:
  void TakeOne(const TArrival& A) {
    if (!A.Read.Packet) {
      MoveAside(A, A.Origin(), (A.Read.Damaged ? "damaged: " : "") + A.Read.Error);
      return;
    }
    const TPacket& p = *A.Read.Packet;
    if (p.League != FRun.Settings.Name) {
      MoveAside(A, A.Origin(), "a packet of another league (" + p.League + ")");
      return;
    }
    if (FRun.Settings.IsHub() && !HubAccepts(A, p)) return;
    TakeAcknowledgements(FRun, p);
    if (p.Id.Destination != FRun.Me()) {
      PassOn(A, p);
      return;
    }
    if (p.Id.Seq == kAcksOnlySeq) {
      DeleteFile(A.Path);
      return;
    }
    TakeForThisBoard(A, p);
  }

  // The hub's checks: the box is the origin's own, the origin a board of
  // the league and not suspended.
  bool HubAccepts(const TArrival& A, const TPacket& p) {
    if (p.Id.Origin != A.Box) {
      RefuseToBox(A, "its origin, board " + std::to_string(p.Id.Origin) +
                         ", is not the board of the box it came in");
      return false;
    }
    if (!FRun.Boards.Find(p.Id.Origin)) {
      MoveAside(A, A.Box, "board " + std::to_string(p.Id.Origin) + " is not in the league");
      return false;
    }
    if (FRun.Boards.Find(p.Id.Origin)->Suspended) {
      Refuse(A, p, "board " + std::to_string(p.Id.Origin) + " is suspended");
      return false;
    }
    return true;
  }

  void PassOn(const TArrival& A, const TPacket& p) {
    if (!FRun.Settings.IsHub()) {
      MoveAside(A, A.Origin(), "not for this board (for board " +
                                   std::to_string(p.Id.Destination) + ")");
    } else if (!FRun.Boards.Active(p.Id.Destination)) {
      Refuse(A, p, "board " + std::to_string(p.Id.Destination) + " is not in the league");
    } else {
      WriteFileAtomic(JoinPath(FRun.OutboundBox(p.Id.Destination), PacketFileName(p.Id)),
                      ReadFileBytes(A.Path));
      DeleteFile(A.Path);
      ++FCounts.Forwarded;
    }
  }

  void TakeForThisBoard(const TArrival& A, const TPacket& p) {
    const auto stream = std::make_pair(p.Id.Origin, p.Id.Install);
    const auto held = FRun.State.Applied.find(stream);
    const TAppliedSet applied = held == FRun.State.Applied.end() ? TAppliedSet{} : held->second;
    if (applied.Contains(p.Id.Seq)) {
      FRun.State.AckDue.insert(p.Id.Origin);  // the origin may have missed the acknowledgement
      DeleteFile(A.Path);
      ++FCounts.Repeats;
      return;
    }
    if (p.Round > FRun.State.Round || !applied.CanAdd(p.Id.Seq)) {
      ++FCounts.Waiting;
      return;
    }
    TApplied result;
    {
      // Held from reading the records the packet changes to the commit.
      TPlayersLock lock(FRun.Dirs.Players);
      if (p.Round == FRun.State.Round) result = ApplyPacketRecords(FRun, p);
      // A packet of an earlier round is acknowledged and dropped.
      if (result.Refusal.empty()) CommitApplied(lock, p, result.Changes);
    }
    if (!result.Refusal.empty()) {
      Refuse(A, p, result.Refusal);
      return;
    }
    WriteLeagueLines(FRun, result.Changes);
    DeleteFile(A.Path);
    ++FCounts.Applied;
    if (!result.Changes.Players.empty()) FCounts.RecordsChanged = true;
  }

  // Commits the changes with the mark that the packet was applied.
  void CommitApplied(const TPlayersLock& AHeld, const TPacket& p, const TLeagueChanges& AChanges) {
    TLeagueState next = FRun.State;
    next.Applied[{p.Id.Origin, p.Id.Install}].Add(p.Id.Seq);
    next.AckDue.insert(p.Id.Origin);
    CommitLeagueChanges(FRun, AHeld, AChanges, next);
  }

  // Refused for what it says: acknowledged as applied, the origin told why,
  // the packet moved aside.
  void Refuse(const TArrival& A, const TPacket& p, const std::string& AWhy) {
    TLeagueChanges changes;
    changes.Send(p.Id.Origin, RefusedRecord(p.Id, AWhy));
    {
      TPlayersLock lock(FRun.Dirs.Players);
      CommitApplied(lock, p, changes);
    }
    MoveAside(A, p.Id.Origin, AWhy);
  }

  // Refused for the box it came in: only that box's board is told; no
  // stream is marked (its origin may never have sent it).
  void RefuseToBox(const TArrival& A, const std::string& AWhy) {
    TLeagueChanges changes;
    changes.Send(A.Box, RefusedRecord(A.Read.Packet->Id, AWhy));
    {
      TPlayersLock lock(FRun.Dirs.Players);
      CommitLeagueChanges(FRun, lock, changes, FRun.State);
    }
    MoveAside(A, A.Box, AWhy);
  }

  void MoveAside(const TArrival& A, int32_t AOrigin, const std::string& AWhy) {
    const std::string to =
        JoinPath(FRun.League.Rejected(), A.Name + "." + std::to_string(EpochSeconds()));
    MoveFile(A.Path, to);
    LogBadPacket(FRun, AOrigin, A.Name + " from box " + LinkBoxName(A.Box) + " refused: " + AWhy);
    ++FCounts.Refused;
  }

  TLeagueRun& FRun;
  TReceiveCounts FCounts;
};

}  // namespace

TReceiveCounts ReceivePackets(TLeagueRun& ARun) {
  TReceiver receiver(ARun);
  for (const TArrival& arrival : Arrivals(ARun)) receiver.Take(arrival);
  return receiver.Counts();
}
