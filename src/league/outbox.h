// What waits to be sent: records for one destination board, queued in
// league/outbox/ by a caller (a march, a letter: written within the commit
// that saves the caller's record) or by the league run (what a packet it
// applied causes). The next league run packs them, oldest first, into
// packets and removes them within the same commit.
//
// An entry's name: <destination:3>-<UTC seconds:11>-<process id:10>-<count:12>.rec
// (taken in the order of their names after the destination)
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "league/league_paths.h"
#include "league/packet.h"
#include "league/record_text.h"

// The most bytes of records an entry may hold: a packet keeps the rest of
// its largest size for its header and acknowledgements.
inline constexpr size_t kOutboxEntryBudget = kMaxPacketBytes - 64 * 1024;

// A new entry's path for ADestination, unique among every process's.
std::string NewOutboxEntryPath(const TLeagueDirs& ADirs, int32_t ADestination);

// An entry's text: one record a line, then "end".
std::string OutboxEntryText(const std::vector<TRecord>& ARecords);

struct TOutboxEntry {
  std::string Path;
  int32_t Destination = 0;
  std::vector<TRecord> Records;
  size_t Bytes = 0;  // the records' lines' bytes, line ends counted
};

// The whole entries, oldest first. An entry still being written (no "end"
// yet, or hidden) is left for the next run; one that cannot be read is put in
// AProblems ("<name>: why") and left alone.
std::vector<TOutboxEntry> ReadOutbox(const TLeagueDirs& ADirs, std::vector<std::string>& AProblems);
