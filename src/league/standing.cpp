/*
 * Builds and reads the packet records of a standing. LivingRealms clamps each realm's figures.
 * StandingPartRecords packs REALM records into budget-sized parts and heads each with a STANDING
 * record. ReadStandingPart reads one packet's records back. The writer runs every REALM record
 * through the same ReadRealm the reader uses, so a split that does not throw is one the reader
 * accepts. Both sides cap a part at kMaxRealmsPerPart realms.
 */
#include "league/standing.h"

#include <algorithm>
#include <stdexcept>

#include "league/packet.h"
#include "league/packet_id.h"
#include "platform/text.h"
#include "rules/names.h"

namespace {

constexpr const char* kStandingKind = "STANDING";
constexpr const char* kRealmKind = "REALM";
constexpr size_t kHeaderFields = 4;
constexpr size_t kRealmFields = 6;

// The smallest REALM line ("REALM\tx\t0\t0\t0\t0\t0" and its line end): no
// part the splitter makes holds more realms than a packet holds such lines.
constexpr size_t kSmallestRealmLine = 19;
constexpr size_t kMaxRealmsPerPart = kMaxPacketBytes / kSmallestRealmLine;

int64_t HeldFigure(int64_t AValue) {
  return std::clamp<int64_t>(AValue, 0, kMaxStandingFigure);
}

TStandingEntry EntryOf(int32_t ABoard, const TRosterRealm& ARealm) {
  const TVarkandStats& s = ARealm.Player->Stats;
  // Rank gets its own range, 0 to kMaxStandingRank, before narrowing to int32_t. The other figures
  // go through HeldFigure.
  return {ABoard,
          ARealm.Name,
          HeldFigure(s.Acres),
          HeldFigure(s.Soldiers),
          HeldFigure(s.Serfs),
          static_cast<int32_t>(std::clamp<int64_t>(s.Rank, 0, kMaxStandingRank)),
          HeldFigure(s.YearsPlayed)};
}

// A name a ruler could have, written as the roster keeps it (trimmed).
bool IsRulerName(const std::string& AName) {
  return IsUsablePlayerName(AName) && TrimSpaces(AName) == AName;
}

// Reads AText into AValue; false for anything ParsePlainNumber refuses.
template <typename T>
bool ReadNumber(const std::string& AText, int64_t AMin, int64_t AMax, T& AValue) {
  const auto value = ParsePlainNumber(AText, AMin, AMax);
  if (!value) return false;
  AValue = static_cast<T>(*value);
  return true;
}

size_t LineBytes(const TRecord& ARecord) {
  return RecordLine(ARecord).size() + 1;
}

// Room for the largest STANDING record a part of this standing can have.
size_t HeaderRoom(const TStanding& AStanding) {
  // Part and part count are both set to kMaxStandingParts, the widest numbers they take, so the
  // reserved room never falls short of the header NumberParts writes later. For board 5 and stamp
  // 0 the record is STANDING, 5, 0, 999, 999 with TABs: 20 bytes, plus the line end, 21.
  return LineBytes(
      StandingRecord(AStanding.Board, AStanding.Stamp, kMaxStandingParts, kMaxStandingParts));
}

void NumberParts(std::vector<std::vector<TRecord>>& AParts, const TStanding& AStanding) {
  if (AParts.size() > static_cast<size_t>(kMaxStandingParts)) {
    throw std::invalid_argument("the standing needs more than " +
                                std::to_string(kMaxStandingParts) + " parts");
  }
  const auto parts = static_cast<int32_t>(AParts.size());
  for (int32_t i = 0; i < parts; ++i) {
    AParts[static_cast<size_t>(i)].front() =
        StandingRecord(AStanding.Board, AStanding.Stamp, i + 1, parts);
  }
}

}  // namespace

std::vector<TStandingEntry> LivingRealms(int32_t ABoard, const std::vector<std::string>& ARoster,
                                         TRosterRecords& ARecords) {
  std::vector<TStandingEntry> realms;
  for (const TRosterRealm& realm : LoadableRealms(ARoster, ARecords)) {
    // Names that are not usable or not already trimmed are left out, since ReadRealm would refuse
    // them.
    if (IsRulerName(realm.Name)) realms.push_back(EntryOf(ABoard, realm));
  }
  return realms;
}

std::vector<TStandingEntry> LivingRealms(int32_t ABoard, const TGameDirs& ADirs,
                                         const TVarkandConfig& AConfig) {
  TRosterRecords records(ADirs.Players, AConfig);
  return LivingRealms(ABoard, LoadRoster(ADirs.Data), records);
}

TRecord StandingRecord(int32_t ABoard, int64_t AStamp, int32_t APart, int32_t AParts) {
  return {kStandingKind,
          {std::to_string(ABoard), std::to_string(AStamp), std::to_string(APart),
           std::to_string(AParts)}};
}

TRecord RealmRecord(const TStandingEntry& AEntry, bool AWithBoard) {
  TRecord record{
      kRealmKind,
      {AEntry.Name, std::to_string(AEntry.Acres), std::to_string(AEntry.Soldiers),
       std::to_string(AEntry.Serfs), std::to_string(AEntry.Rank), std::to_string(AEntry.Years)}};
  if (AWithBoard) record.Fields.push_back(std::to_string(AEntry.Board));
  return record;
}

std::string ReadStandingHeader(const TRecord& ARecord, TStandingPart& APart) {
  if (ARecord.Kind != kStandingKind) return "a " + ARecord.Kind + " record before STANDING";
  const auto& f = ARecord.Fields;
  if (f.size() != kHeaderFields) return "STANDING with " + std::to_string(f.size()) + " fields";
  if (!ReadNumber(f[0], kLeagueStandingBoard, kMaxBoard, APart.Board)) {
    return "bad board number '" + f[0] + "'";
  }
  if (!ReadNumber(f[1], 0, kMaxStandingStamp, APart.Stamp)) return "bad stamp '" + f[1] + "'";
  // The count is read before the part number because it bounds the part: part 4 of 3 is refused.
  if (!ReadNumber(f[3], 1, kMaxStandingParts, APart.Parts)) {
    return "bad part count '" + f[3] + "'";
  }
  if (!ReadNumber(f[2], 1, APart.Parts, APart.Part)) return "bad part number '" + f[2] + "'";
  return "";
}

std::string ReadRealm(const TRecord& ARecord, int32_t AHeaderBoard, TStandingEntry& AEntry) {
  if (ARecord.Kind != kRealmKind) return "a " + ARecord.Kind + " record in a standing";
  const auto& f = ARecord.Fields;
  // A board-0 header expects each realm's board as a seventh field. Any other header gives every
  // realm the header's board.
  const bool league = AHeaderBoard == kLeagueStandingBoard;
  const size_t fields = kRealmFields + (league ? 1 : 0);
  if (f.size() != fields) return "REALM with " + std::to_string(f.size()) + " fields";
  if (!IsRulerName(f[0])) return "a name no ruler could have '" + f[0] + "'";
  AEntry.Name = f[0];
  AEntry.Board = AHeaderBoard;
  // The chain stops at the first bad number and leaves AEntry partly filled. Callers must ignore
  // it when an error comes back.
  const bool numbers = ReadNumber(f[1], 0, kMaxStandingFigure, AEntry.Acres) &&
                       ReadNumber(f[2], 0, kMaxStandingFigure, AEntry.Soldiers) &&
                       ReadNumber(f[3], 0, kMaxStandingFigure, AEntry.Serfs) &&
                       ReadNumber(f[4], 0, kMaxStandingRank, AEntry.Rank) &&
                       ReadNumber(f[5], 0, kMaxStandingFigure, AEntry.Years) &&
                       (!league || ReadNumber(f[6], kMinBoard, kMaxBoard, AEntry.Board));
  if (!numbers) return "a bad number in the realm of '" + f[0] + "'";
  return "";
}

std::vector<std::vector<TRecord>> StandingPartRecords(const TStanding& AStanding, size_t ABudget) {
  const size_t headerRoom = HeaderRoom(AStanding);
  const bool withBoard = AStanding.Board == kLeagueStandingBoard;
  // One part holding only an empty header slot, so a standing with no realms still gives one part.
  std::vector<std::vector<TRecord>> parts(1, std::vector<TRecord>(1));
  size_t used = headerRoom;
  for (const TStandingEntry& entry : AStanding.Realms) {
    TRecord record = RealmRecord(entry, withBoard);
    TStandingEntry check;
    // Each record is read back as the receiver would read it, so a bad name throws here rather
    // than being refused there.
    const std::string problem = ReadRealm(record, AStanding.Board, check);
    if (!problem.empty()) throw std::invalid_argument("cannot send " + problem);
    const size_t bytes = LineBytes(record);
    // A realm too big even for an empty part is refused. Otherwise it would land in a fresh part
    // and still overrun the budget.
    if (headerRoom + bytes > ABudget) {
      throw std::invalid_argument("the realm of '" + entry.Name + "' does not fit a part");
    }
    // A part's size counts its header slot, so this opens a new part once it holds
    // kMaxRealmsPerPart realms. With budget 100, header room 21 and 30-byte realm lines, two
    // realms use 81 bytes and the third, at 111, starts the next part.
    if (used + bytes > ABudget || parts.back().size() > kMaxRealmsPerPart) {
      parts.emplace_back(1);
      used = headerRoom;
    }
    parts.back().push_back(std::move(record));
    used += bytes;
  }
  NumberParts(parts, AStanding);
  return parts;
}

TStandingPartRead ReadStandingPart(std::span<const TRecord> ARecords, int32_t AOrigin,
                                   int32_t AHub) {
  TStandingPartRead read;
  if (ARecords.empty()) return {{}, "no STANDING record"};
  read.Error = ReadStandingHeader(ARecords.front(), read.Part);
  if (!read.Ok()) return read;
  const int32_t board = read.Part.Board;
  // A board may send only its own standing, and board 0's may come only from the hub.
  const bool mayTell = board == AOrigin || (board == kLeagueStandingBoard && AOrigin == AHub);
  if (!mayTell) {
    read.Error =
        "board " + std::to_string(AOrigin) + " sent the standing of board " + std::to_string(board);
    return read;
  }
  // ARecords is not empty here, so the subtraction cannot wrap, and an oversized part is refused
  // before its realms are allocated.
  if (ARecords.size() - 1 > kMaxRealmsPerPart) {
    read.Error = "more realms than fit one part";
    return read;
  }
  read.Part.Realms.resize(ARecords.size() - 1);
  for (size_t i = 1; i < ARecords.size() && read.Ok(); ++i) {
    read.Error = ReadRealm(ARecords[i], board, read.Part.Realms[i - 1]);
  }
  // A refused realm leaves the part with no realms, so a half-read part is never used.
  if (!read.Ok()) read.Part.Realms.clear();
  return read;
}
