#include "leaguerun/acknowledge.h"

#include "league/outbox.h"
#include "league/packet_files.h"
#include "platform/error_log.h"
#include "leaguerun/league_store.h"
#include "maint/maint_log.h"
#include "platform/files.h"
#include "platform/random.h"

namespace {

int64_t Highest(const TAppliedSet& ASet) {
  return ASet.Above().empty() ? ASet.Contiguous() : *ASet.Above().rbegin();
}

// A kept packet of the old install goes out again under the new one: its
// records wait in the outbox for the next packing.
void SendAgainUnderNewInstall(const TLeagueRun& ARun, int32_t ADestination,
                              const std::string& AKept) {
  const TPacketRead read = ParsePacket(ReadFileBytes(AKept));
  if (read.Packet && !read.Packet->Records.empty()) {
    WriteFileAtomic(NewOutboxEntryPath(ARun.League, ADestination),
                    OutboxEntryText(read.Packet->Records));
  }
  DeleteFile(AKept);
}

// Told by ADestination that it applied numbers this board has not sent,
// the board was restored from a backup: it takes a new install id, and what
// it kept goes out again under it. The old numbers say nothing any more: a
// packet sent since the restore under a number its destination had applied
// before was taken for a repeat. (A kept packet its destination applied
// before the restore, its acknowledgement lost, goes to it once more.)
void TakeNewInstall(TLeagueRun& ARun, int32_t ADestination) {
  ARun.State.Install = NewInstallId(GameDraw());
  ARun.State.LastSent.clear();
  ARun.State.Acked.clear();
  ARun.State.StandingSent.clear();  // the standing goes again at the next run
  ARun.State.StandingSentDay = 0;
  size_t again = 0;
  for (const auto& [destination, seqs] : ARun.Kept) {
    for (int64_t seq : seqs) {
      SendAgainUnderNewInstall(
          ARun, destination,
          JoinPath(ARun.League.Sent(), PacketFileName(TPacketName{ARun.Me(), destination, seq})));
      ++again;
    }
  }
  ARun.Kept.clear();
  SaveLeagueState(ARun);
  const std::string line =
      "Board " + std::to_string(ADestination) +
      " applied packets this board has not sent: it was restored from a backup. New install id " +
      InstallIdText(ARun.State.Install) + "; " + std::to_string(again) +
      " kept packets go out again under it.";
  MaintLogError(line);
  LogFault("league: " + line);
}

void DropAcknowledged(TLeagueRun& ARun, int32_t ADestination, const TAppliedSet& AApplied) {
  auto kept = ARun.Kept.find(ADestination);
  if (kept == ARun.Kept.end()) return;
  for (auto seq = kept->second.begin(); seq != kept->second.end();) {
    if (!AApplied.Contains(*seq)) {
      ++seq;
      continue;
    }
    DeleteFile(JoinPath(ARun.League.Sent(), PacketFileName(TPacketName{ARun.Me(), ADestination, *seq})));
    seq = kept->second.erase(seq);
  }
}

}  // namespace

TAppliedSet MergedApplied(const TAppliedSet& A, const TAppliedSet& B) {
  const bool aLeads = A.Contiguous() >= B.Contiguous();
  TAppliedSet merged = aLeads ? A : B;
  for (int64_t seq : (aLeads ? B : A).Above()) merged.Add(seq);
  return merged;
}

void TakeAcknowledgements(TLeagueRun& ARun, const TPacket& APacket) {
  const int32_t from = APacket.Id.Origin;
  for (const TAck& ack : APacket.Acks) {
    if (ack.Origin != ARun.Me() || ack.Install != ARun.State.Install) continue;
    const auto sent = ARun.State.LastSent.find(from);
    if (Highest(ack.Applied) > (sent == ARun.State.LastSent.end() ? 0 : sent->second)) {
      TakeNewInstall(ARun, from);
      return;
    }
    TAppliedSet& acked = ARun.State.Acked[from];
    acked = MergedApplied(acked, ack.Applied);
    DropAcknowledged(ARun, from, acked);
  }
}

std::vector<TAck> AcknowledgementsFor(const TLeagueRun& ARun, int32_t ADestination) {
  std::vector<TAck> acks;
  for (const auto& [stream, applied] : ARun.State.Applied) {
    if (stream.first == ADestination) acks.push_back({ADestination, stream.second, applied});
  }
  return acks;
}
