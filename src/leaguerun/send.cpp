/*
 * Moves league traffic out of this board. PackOutbox groups outbox entries by destination and
 * packs them into numbered packets within the record budget. It keeps each packet in the sent
 * directory and records its number in ARun.Kept, a map that LoadKeptPackets rebuilds from the
 * directory's file names. PutOutKeptPackets copies kept packets into each destination's outbound
 * box when due and remembers when each one was put out. SendAcknowledgementsOwed writes
 * acknowledgement-only packets that are never kept. The acknowledgements owed to a board ride on
 * every packet made for it.
 */
#include "leaguerun/send.h"

#include <map>

#include "league/outbox.h"
#include "league/packet_files.h"
#include "leaguerun/acknowledge.h"
#include "leaguerun/league_commit.h"
#include "leaguerun/league_store.h"
#include "leaguerun/mail_delivery.h"
#include "maint/maint_log.h"
#include "platform/clock.h"
#include "platform/file_info.h"
#include "platform/files.h"

namespace {

// This equals the outbox entry budget, so any entry within that budget fits into a packet on its
// own.
constexpr size_t kRecordBudget = kOutboxEntryBudget;

TPacket NewPacket(const TLeagueRun& ARun, int32_t ADestination, int64_t ASeq) {
  TPacket packet;
  packet.League = ARun.Settings.Name;
  packet.Round = ARun.State.Round;
  // The id ties the packet to this board, its install, the destination and the sequence number.
  packet.Id = {ARun.Me(), ARun.State.Install, ADestination, ASeq};
  packet.TimeUtc = EpochSeconds();
  // The acknowledgements due to the destination travel on every packet to it, whether numbered or
  // acknowledgement-only.
  packet.Acks = AcknowledgementsFor(ARun, ADestination);
  return packet;
}

// One destination's entries in packets of at most the budget each.
std::vector<std::vector<const TOutboxEntry*>> Batches(const std::vector<const TOutboxEntry*>& AEntries) {
  // Entries are taken in order, and a new batch starts whenever the next entry would pass the
  // budget. With a budget of 1000, entries of 600, 300 and 200 bytes make [600, 300] and [200].
  std::vector<std::vector<const TOutboxEntry*>> batches;
  size_t bytes = kRecordBudget;
  for (const TOutboxEntry* entry : AEntries) {
    if (bytes + entry->Bytes > kRecordBudget) {
      batches.emplace_back();
      bytes = 0;
    }
    batches.back().push_back(entry);
    bytes += entry->Bytes;
  }
  return batches;
}

std::string KeptPath(const TLeagueRun& ARun, int32_t ADestination, int64_t ASeq) {
  return JoinPath(ARun.League.Sent(), PacketFileName(TPacketName{ARun.Me(), ADestination, ASeq}));
}

// A board that left the league acknowledges nothing more: what was kept for
// it goes.
void DropKeptForBoardsGone(TLeagueRun& ARun) {
  for (auto kept = ARun.Kept.begin(); kept != ARun.Kept.end();) {
    if (ARun.Known(kept->first)) {
      ++kept;
      continue;
    }
    // The kept files are deleted before the map entry goes; erase returns the next position, so
    // the loop carries on from there.
    for (int64_t seq : kept->second) DeleteFile(KeptPath(ARun, kept->first, seq));
    MaintLog("Board " + std::to_string(kept->first) + " left the league: " +
             std::to_string(kept->second.size()) + " packets kept for it dropped.");
    kept = ARun.Kept.erase(kept);
  }
}

}  // namespace

void LoadKeptPackets(TLeagueRun& ARun) {
  // Names that don't parse, and packets from another origin, are skipped; a directory that cannot
  // be listed leaves Kept empty.
  ARun.Kept.clear();
  std::vector<std::string> names;
  if (!ListNames(ARun.League.Sent(), names)) return;
  for (const std::string& name : names) {
    const auto packet = ParsePacketFileName(name);
    if (packet && packet->Origin == ARun.Me()) ARun.Kept[packet->Destination].insert(packet->Seq);
  }
}

int PackOutbox(TLeagueRun& ARun) {
  std::vector<std::string> problems;
  const std::vector<TOutboxEntry> entries = ReadOutbox(ARun.League, problems);
  for (const std::string& problem : problems) MaintLogError("league outbox: " + problem);
  std::map<int32_t, std::vector<const TOutboxEntry*>> byDestination;
  TLeagueChanges changes;
  for (const TOutboxEntry& entry : entries) {
    // An entry over the budget stays in the outbox untouched, so it is logged again on every run.
    if (entry.Bytes > kRecordBudget) {
      MaintLogError("league outbox: " + entry.Path + " is too large for a packet; left alone");
    } else if (!ARun.Known(entry.Destination)) {
      MaintLogError("league outbox: board " + std::to_string(entry.Destination) +
                    " is not in the league; " + std::to_string(entry.Records.size()) +
                    " records for it dropped");
      // The mail in an entry for an unknown board is returned before the entry is removed.
      ReturnUndeliverableMail(ARun, entry, changes);
      changes.RemoveFile(entry.Path);
    } else {
      byDestination[entry.Destination].push_back(&entry);
    }
  }
  TLeagueState next = ARun.State;
  std::map<int32_t, std::set<int64_t>> made;
  // byDestination is a std::map, so destinations are packed in ascending board number. Each batch
  // takes the next sequence number from the copy of the state, which is committed together with
  // the packets.
  for (const auto& [destination, list] : byDestination) {
    for (const auto& batch : Batches(list)) {
      TPacket packet = NewPacket(ARun, destination, TakeSequence(next, destination));
      for (const TOutboxEntry* entry : batch) {
        packet.Records.insert(packet.Records.end(), entry->Records.begin(), entry->Records.end());
        changes.RemoveFile(entry->Path);
      }
      changes.PutFile(KeptPath(ARun, destination, packet.Id.Seq), PacketText(packet));
      made[destination].insert(packet.Id.Seq);
    }
    // AckDue is cleared on the copy of the state that gets committed.
    next.AckDue.erase(destination);  // the packets carry them
  }
  // With no file to put or remove, nothing is committed, and the state, including its sequence
  // numbers, stays as it was.
  if (changes.Files.empty()) return 0;
  {
    TPlayersLock lock(ARun.Dirs.Players);
    CommitLeagueChanges(ARun, lock, changes, next);
  }
  // Kept gains the new numbers only once the commit has run.
  int count = 0;
  for (const auto& [destination, seqs] : made) {
    ARun.Kept[destination].insert(seqs.begin(), seqs.end());
    count += static_cast<int>(seqs.size());
  }
  return count;
}

void SendAcknowledgementsOwed(TLeagueRun& ARun) {
  for (auto board = ARun.State.AckDue.begin(); board != ARun.State.AckDue.end();) {
    if (ARun.Known(*board)) {
      // An acknowledgement-only packet carries kAcksOnlySeq, goes straight to the outbound box and
      // is not kept. A board that is no longer known loses its due without a packet.
      WritePacketFile(ARun.OutboundBox(*board), NewPacket(ARun, *board, kAcksOnlySeq));
    }
    board = ARun.State.AckDue.erase(board);
  }
}

int PutOutKeptPackets(TLeagueRun& ARun) {
  std::map<std::string, int64_t> times = LoadPutOutTimes(ARun.League);
  std::map<std::string, int64_t> kept;
  const int64_t now = EpochSeconds();
  // A ResendMinutes of 30 gives a wait of 1800 seconds.
  const int64_t wait = static_cast<int64_t>(ARun.Settings.ResendMinutes) * 60;
  int count = 0;
  DropKeptForBoardsGone(ARun);
  for (const auto& [destination, seqs] : ARun.Kept) {
    for (int64_t seq : seqs) {
      const std::string name = PacketFileName(TPacketName{ARun.Me(), destination, seq});
      const auto last = times.find(name);
      const std::string out = JoinPath(ARun.OutboundBox(destination), name);
      // A packet is due when it was never put out, or when the wait has passed and its outbound
      // copy is gone. With a wait of 1800, a packet put out at 1000 is due from 2800 on, but only
      // if nothing is at its outbound path.
      const bool due = last == times.end() || (now - last->second >= wait && !SomethingAt(out));
      // kept is rebuilt from the packets still kept, so the times of packets no longer kept drop
      // out when it is saved.
      kept[name] = last == times.end() ? now : last->second;
      if (!due) continue;
      try {
        WriteFileAtomic(out, ReadFileBytes(KeptPath(ARun, destination, seq)));
        kept[name] = now;
        ++count;
      } catch (const EFileError& e) {
        // A failed copy is logged, and the loop goes on with the next packet.
        MaintLogError(e.what());
      }
    }
  }
  SavePutOutTimes(ARun.League, kept);
  return count;
}
