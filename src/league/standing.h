// A standing: the living realms of one board, or of the whole league, as of
// one moment (its stamp, UTC seconds). A board sends its own standing to the
// hub; the hub merges the boards' standings and sends the league's standing
// back to every board.
//
// As packet records, a standing is split into parts that each fit one packet:
//
//   STANDING <board> <stamp> <part 1..n> <parts n>
//   REALM <name> <acres> <soldiers> <serfs> <rank> <years>            (a board's)
//   REALM <name> <acres> <soldiers> <serfs> <rank> <years> <board>    (the league's)
//
// Board 0 in a STANDING record is the league's standing (the hub's merge):
// its realms come from many boards, so each REALM names its board.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "league/record_text.h"
#include "rules/roster_records.h"
#include "rules/session.h"

// The board number of the league's standing.
inline constexpr int32_t kLeagueStandingBoard = 0;
// The largest figure a standing carries: a realm's larger figures (a 64-bit
// limit reached) are sent as this, and negative ones (a sysop's edit) as 0.
inline constexpr int64_t kMaxStandingFigure = 999999999999999999;
inline constexpr int64_t kMaxStandingRank = 2147483647;
// The last second of the year 9999, the latest stamp a standing may carry.
inline constexpr int64_t kMaxStandingStamp = 253402300799;
// The most parts one standing is split into.
inline constexpr int32_t kMaxStandingParts = 999;

struct TStandingEntry {
  int32_t Board = 0;
  std::string Name;
  int64_t Acres = 0, Soldiers = 0, Serfs = 0;
  int32_t Rank = 0;
  int64_t Years = 0;
  friend bool operator==(const TStandingEntry&, const TStandingEntry&) = default;
};

struct TStanding {
  int32_t Board = 0;  // kLeagueStandingBoard for the league's
  int64_t Stamp = 0;
  std::vector<TStandingEntry> Realms;
  friend bool operator==(const TStanding&, const TStanding&) = default;
};

// One part of a split standing.
struct TStandingPart {
  int32_t Board = 0;
  int64_t Stamp = 0;
  int32_t Part = 1;
  int32_t Parts = 1;
  std::vector<TStandingEntry> Realms;
  friend bool operator==(const TStandingPart&, const TStandingPart&) = default;
};

// The living realms of a board: the realms of its roster whose records load,
// once each, in roster order, with their figures held to what a standing
// carries. Reads each record once.
std::vector<TStandingEntry> LivingRealms(int32_t ABoard, const std::vector<std::string>& ARoster,
                                         TRosterRecords& ARecords);
// The same from the board's files: its roster and its players directory.
// Throws EVrkPlayerError when the roster cannot be read.
std::vector<TStandingEntry> LivingRealms(int32_t ABoard, const TGameDirs& ADirs,
                                         const TVarkandConfig& AConfig);

// The records of each part, in order: every part's lines (each record's line
// and its line end) take at most ABudget bytes, and there is always at least
// one part. Throws std::invalid_argument when one realm alone does not fit
// the budget, when the standing needs more than kMaxStandingParts parts, or
// when a realm could not be read back (a name a ruler could not have).
std::vector<std::vector<TRecord>> StandingPartRecords(const TStanding& AStanding, size_t ABudget);

// One part's records read strictly, or why they are refused.
struct TStandingPartRead {
  TStandingPart Part;
  std::string Error;  // empty when read
  bool Ok() const { return Error.empty(); }
};
// ARecords are the records of the packet that carries the part (each part
// travels in a packet of its own): a STANDING record, then REALM records
// only. AOrigin is the board whose packet held them, AHub the league's hub:
// a board speaks only for itself, and only the hub for the league.
TStandingPartRead ReadStandingPart(std::span<const TRecord> ARecords, int32_t AOrigin,
                                   int32_t AHub);

// The pieces both the packet reader and the file reader use.
TRecord StandingRecord(int32_t ABoard, int64_t AStamp, int32_t APart, int32_t AParts);
TRecord RealmRecord(const TStandingEntry& AEntry, bool AWithBoard);
// A STANDING record read, or why not.
std::string ReadStandingHeader(const TRecord& ARecord, TStandingPart& APart);
// A REALM record read (of board AHeaderBoard's standing), or why not.
std::string ReadRealm(const TRecord& ARecord, int32_t AHeaderBoard, TStandingEntry& AEntry);
