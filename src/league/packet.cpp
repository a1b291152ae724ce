/*
 * Writes and strictly reads the league packet text. PacketText first checks the packet with
 * PacketWriteProblem. It then emits the magic line, seven header lines, Ack lines, a blank line,
 * record lines, an End line with the record count, and a checksum line over every byte before it.
 * ParsePacket undoes this in a fixed order: size, magic line, checksum, then header,
 * acknowledgements and records, so the contents are judged only once the checksum matches.
 * Checksum faults are marked Damaged, and any later fault means a whole file whose contents are
 * refused.
 */
#include "league/packet.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <set>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "platform/clock.h"
#include "rules/names.h"

namespace {

constexpr const char* kMagic = "VARKAND LEAGUE PACKET 1";
constexpr const char* kChecksumKey = "Checksum: ";
constexpr const char* kAckKey = "Ack: ";
constexpr const char* kEndKey = "End: ";
// The header keys, in the order their lines come.
constexpr std::array<const char*, 7> kHeaderKeys = {"League", "Round", "From", "Install",
                                                    "To",     "Seq",   "Time"};

// An empty prefix gives true. compare stops at the text's end, so a text shorter than the prefix
// gives false.
bool StartsWith(const std::string& AText, const std::string& APrefix) {
  return AText.compare(0, APrefix.size(), APrefix) == 0;
}

// ---- writing

std::string AckLine(const TAck& AAck) {
  return std::string(kAckKey) + std::to_string(AAck.Origin) + " " + InstallIdText(AAck.Install) +
         " " + AAck.Applied.Text();
}

// The values come in the same order as kHeaderKeys. A Seq of 0 is written as "0", which
// ParsePlainNumber reads back.
std::array<std::string, 7> HeaderValues(const TPacket& APacket) {
  return {APacket.League,
          std::to_string(APacket.Round),
          std::to_string(APacket.Id.Origin),
          InstallIdText(APacket.Id.Install),
          std::to_string(APacket.Id.Destination),
          std::to_string(APacket.Id.Seq),
          UtcTimeText(APacket.TimeUtc)};
}

// The same checks run before writing and again after reading, so any packet that is read can also
// be written back. The first failing check names the fault, and "" means none failed.
std::string HeaderProblem(const TPacket& APacket) {
  if (!IsUsablePlayerName(APacket.League)) return "bad league name";
  if (APacket.Round < 1 || APacket.Round > kMaxRound) return "bad Round";
  if (!IsBoardNumber(APacket.Id.Origin)) return "bad From";
  if (!IsBoardNumber(APacket.Id.Destination)) return "bad To";
  if (APacket.Id.Origin == APacket.Id.Destination) return "From and To are one board";
  if (APacket.Id.Seq < kAcksOnlySeq || APacket.Id.Seq > kMaxSequence) return "bad Seq";
  // Time must survive a round trip through its text. This refuses a TimeUtc before 1970, or one
  // whose year needs more than four digits.
  if (!ParseUtcTime(UtcTimeText(APacket.TimeUtc))) return "bad Time";
  return "";
}

// The place of the first acknowledgement for an origin and install that an
// earlier one gave already.
std::optional<size_t> RepeatedAck(const std::vector<TAck>& AAcks) {
  // Acknowledgements for (2, X), (3, Y), (2, X) give 2, the place of the third one. One origin
  // with two different installs is not a repeat.
  std::set<std::pair<int32_t, TInstallId>> seen;
  for (size_t i = 0; i < AAcks.size(); ++i) {
    if (!seen.insert({AAcks[i].Origin, AAcks[i].Install}).second) return i;
  }
  return std::nullopt;
}

std::string AcksProblem(const std::vector<TAck>& AAcks) {
  for (const TAck& ack : AAcks) {
    if (!IsBoardNumber(ack.Origin)) return "bad Ack board";
  }
  // Every board number is checked before repeats are looked for, so a bad board is reported first.
  return RepeatedAck(AAcks) ? "Ack given twice" : "";
}

constexpr const char* kRecordsInAcksOnly = "records in a packet of acknowledgements only";

// Gives true for any packet whose sequence number is above 0, and for a Seq 0 packet that has no
// records.
bool AcksOnlyHoldsNoRecords(const TPacket& APacket) {
  return APacket.Id.Seq != kAcksOnlySeq || APacket.Records.empty();
}

// ---- reading

// The lines of a text that ends with a line feed (or is empty), without
// their line feeds.
std::vector<std::string_view> LinesOf(std::string_view AText) {
  // The caller's text ends with a line feed, since CheckSum's body always does, so every find here
  // succeeds. An empty text gives no lines.
  std::vector<std::string_view> lines;
  lines.reserve(static_cast<size_t>(std::count(AText.begin(), AText.end(), '\n')) + 1);
  size_t start = 0;
  while (start < AText.size()) {
    const size_t end = AText.find('\n', start);
    lines.push_back(AText.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// A reading that failed: its reason, and whether the file is damaged.
struct TFault {
  std::string Error;
  bool Damaged = false;
};

// Finds the checksum line and checks the bytes before it against it; gives
// the bytes before it, or the fault.
std::optional<TFault> CheckSum(const std::string& ABytes, std::string_view& ABody) {
  // rfind takes the last "\nChecksum: " in the file, and that line must then be the file's final
  // line.
  const size_t found = ABytes.rfind(std::string("\n") + kChecksumKey);
  if (found == std::string::npos) return TFault{"missing checksum line", true};
  const size_t start = found + 1;
  const size_t end = ABytes.find('\n', start);
  if (end == std::string::npos) return TFault{"checksum line not ended", true};
  if (end + 1 != ABytes.size()) return TFault{"bytes after the checksum line", true};
  const size_t keyLength = std::string(kChecksumKey).size();
  const std::string value = ABytes.substr(start + keyLength, end - start - keyLength);
  if (!ParseLowerHex(value, 8)) return TFault{"bad checksum line", true};
  // The body keeps the line feed that ends the End line, which is exactly the text PacketText
  // checksummed.
  ABody = std::string_view(ABytes).substr(0, start);
  // Both sides are compared as text, each being eight lower-case hex digits since the value has
  // passed ParseLowerHex.
  if (PacketChecksum(ABody) != value) return TFault{"checksum mismatch", true};
  return std::nullopt;
}

bool IsHeaderLine(std::string_view ALine, const std::string& AKey) {
  return ALine.starts_with(AKey + ": ");
}

// The header lines' values in order, or the first one missing or out of
// order (its line is later on, before the blank line).
std::optional<TFault> ReadHeaderValues(const std::vector<std::string_view>& ALines,
                                       std::array<std::string, 7>& AValues) {
  for (size_t i = 0; i < kHeaderKeys.size(); ++i) {
    const std::string key = kHeaderKeys[i];
    const size_t line = i + 1;
    if (line < ALines.size() && IsHeaderLine(ALines[line], key)) {
      AValues[i] = std::string(ALines[line].substr(key.size() + 2));
      continue;
    }
    // This runs only when the key is not in its place. A scan up to the blank line tells a moved
    // header from one never given: Round written before League gives "header League out of order".
    for (size_t later = line + 1; later < ALines.size() && !ALines[later].empty(); ++later) {
      if (IsHeaderLine(ALines[later], key)) return TFault{"header " + key + " out of order"};
    }
    return TFault{"missing header " + key};
  }
  return std::nullopt;
}

std::optional<TFault> ReadHeader(const std::vector<std::string_view>& ALines, TPacket& APacket) {
  std::array<std::string, 7> values;
  if (auto fault = ReadHeaderValues(ALines, values)) return fault;
  // Every value is parsed before any fault is reported, and faults are given in header order. The
  // ranges used here keep the casts of From and To to int32_t exact.
  APacket.League = values[0];
  const auto round = ParsePlainNumber(values[1], 1, kMaxRound);
  const auto from = ParsePlainNumber(values[2], kMinBoard, kMaxBoard);
  const auto install = ParseInstallId(values[3]);
  const auto to = ParsePlainNumber(values[4], kMinBoard, kMaxBoard);
  const auto seq = ParsePlainNumber(values[5], kAcksOnlySeq, kMaxSequence);
  const auto time = ParseUtcTime(values[6]);
  if (!round) return TFault{"bad Round"};
  if (!from) return TFault{"bad From"};
  if (!install) return TFault{"bad Install"};
  if (!to) return TFault{"bad To"};
  if (!seq) return TFault{"bad Seq"};
  if (!time) return TFault{"bad Time"};
  APacket.Round = *round;
  APacket.Id = {static_cast<int32_t>(*from), *install, static_cast<int32_t>(*to), *seq};
  APacket.TimeUtc = *time;
  // HeaderProblem adds the checks that parsing cannot make: the league name's rules and From being
  // different from To.
  const std::string problem = HeaderProblem(APacket);
  if (!problem.empty()) return TFault{problem};
  return std::nullopt;
}

// The applied set is everything after the second space, so it may hold spaces of its own. Text
// with fewer than two spaces gives nothing.
std::optional<TAck> ParseAck(const std::string& AText) {
  const size_t first = AText.find(' ');
  if (first == std::string::npos) return std::nullopt;
  const size_t second = AText.find(' ', first + 1);
  if (second == std::string::npos) return std::nullopt;
  const auto origin = ParsePlainNumber(AText.substr(0, first), kMinBoard, kMaxBoard);
  const auto install = ParseInstallId(AText.substr(first + 1, second - first - 1));
  const auto applied = ParseAppliedSet(AText.substr(second + 1));
  if (!origin || !install || !applied) return std::nullopt;
  return TAck{static_cast<int32_t>(*origin), *install, *applied};
}

// Reads the Ack lines from ALine on; ALine is left at the first other line.
std::optional<TFault> ReadAcks(const std::vector<std::string_view>& ALines, size_t& ALine,
                               std::vector<TAck>& AAcks) {
  // The first line that does not start with "Ack: " ends the loop and leaves ALine on it for the
  // caller's blank-line check. A packet with no Ack lines is allowed.
  for (; ALine < ALines.size() && ALines[ALine].starts_with(kAckKey); ++ALine) {
    auto ack = ParseAck(std::string(ALines[ALine].substr(std::string(kAckKey).size())));
    if (!ack) return TFault{"Ack " + std::to_string(AAcks.size() + 1) + ": bad acknowledgement"};
    AAcks.push_back(std::move(*ack));
  }
  // Repeats are checked once all lines are read, and are numbered from 1: a third line that
  // repeats the first gives "Ack 3: given twice".
  if (const auto repeated = RepeatedAck(AAcks)) {
    return TFault{"Ack " + std::to_string(*repeated + 1) + ": given twice"};
  }
  return std::nullopt;
}

// Reads the records from ALine to the End line, the last line.
std::optional<TFault> ReadRecords(const std::vector<std::string_view>& ALines, size_t ALine,
                                  std::vector<TRecord>& ARecords) {
  if (ALines.size() <= ALine || !ALines.back().starts_with(kEndKey)) {
    return TFault{"missing End line"};
  }
  for (; ALine + 1 < ALines.size(); ++ALine) {
    TRecordRead read = ParseRecordLine(ALines[ALine]);
    if (!read.Record) {
      return TFault{"record " + std::to_string(ARecords.size() + 1) + ": " + read.Error};
    }
    ARecords.push_back(std::move(*read.Record));
  }
  ARecords.reserve(ALines.size() - ALine);
  // The End count may range from 0 to kMaxPacketBytes and must equal the number of records
  // actually read.
  const auto count = ParsePlainNumber(std::string(ALines.back().substr(std::string(kEndKey).size())), 0,
                                      static_cast<int64_t>(kMaxPacketBytes));
  if (!count) return TFault{"bad End line"};
  if (*count != static_cast<int64_t>(ARecords.size())) {
    return TFault{"End count " + std::to_string(*count) + " does not match " +
                  std::to_string(ARecords.size()) + " records"};
  }
  return std::nullopt;
}

std::optional<TFault> ReadBody(std::string_view ABody, TPacket& APacket) {
  // A NUL byte anywhere in the body is refused before the lines are split.
  if (ABody.find('\0') != std::string::npos) return TFault{"NUL byte"};
  const std::vector<std::string_view> lines = LinesOf(ABody);
  if (auto fault = ReadHeader(lines, APacket)) return fault;
  size_t line = 1 + kHeaderKeys.size();
  if (auto fault = ReadAcks(lines, line, APacket.Acks)) return fault;
  // The blank line must come straight after the last Ack line, so a header with an extra, unknown
  // key fails here.
  if (line >= lines.size() || !lines[line].empty()) {
    return TFault{"missing blank line after the header"};
  }
  if (auto fault = ReadRecords(lines, line + 1, APacket.Records)) return fault;
  // A Seq 0 packet that carries records is refused, even when everything else in it is well
  // formed.
  if (!AcksOnlyHoldsNoRecords(APacket)) return TFault{kRecordsInAcksOnly};
  return std::nullopt;
}

}  // namespace

// Checks run in this order: header, acknowledgements, the Seq 0 rule, then each record. Only the
// first problem is kept, and records are numbered from 1.
std::string PacketWriteProblem(const TPacket& APacket) {
  std::string problem = HeaderProblem(APacket);
  if (problem.empty()) problem = AcksProblem(APacket.Acks);
  if (problem.empty() && !AcksOnlyHoldsNoRecords(APacket)) problem = kRecordsInAcksOnly;
  for (size_t i = 0; problem.empty() && i < APacket.Records.size(); ++i) {
    if (!IsWritableRecord(APacket.Records[i])) {
      problem = "record " + std::to_string(i + 1) + " cannot be written";
    }
  }
  return problem;
}

// The checksum covers every byte written before its own line, including the End line and its line
// feed. This is the same body that CheckSum later recomputes.
std::string PacketText(const TPacket& APacket) {
  const std::string problem = PacketWriteProblem(APacket);
  if (!problem.empty()) throw std::invalid_argument("league packet: " + problem);
  std::string text = std::string(kMagic) + "\n";
  const std::array<std::string, 7> values = HeaderValues(APacket);
  for (size_t i = 0; i < kHeaderKeys.size(); ++i) {
    text += std::string(kHeaderKeys[i]) + ": " + values[i] + "\n";
  }
  for (const TAck& ack : APacket.Acks) text += AckLine(ack) + "\n";
  text += "\n";
  for (const TRecord& record : APacket.Records) text += RecordLine(record) + "\n";
  text += kEndKey + std::to_string(APacket.Records.size()) + "\n";
  return text + kChecksumKey + PacketChecksum(text) + "\n";
}

std::string PacketChecksum(std::string_view ABytes) {
  const uLong crc =
      crc32_z(crc32_z(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(ABytes.data()), ABytes.size());
  char text[9];
  std::snprintf(text, sizeof text, "%08lx", static_cast<unsigned long>(crc & 0xffffffffUL));
  return text;
}

// Checks run from cheapest to dearest, and only checksum faults carry Damaged. An oversized file
// or one without the magic line is refused rather than asked for again.
TPacketRead ParsePacket(const std::string& ABytes) {
  if (ABytes.size() > kMaxPacketBytes) {
    return {std::nullopt, "over " + std::to_string(kMaxPacketBytes) + " bytes", false};
  }
  if (!StartsWith(ABytes, std::string(kMagic) + "\n")) {
    return {std::nullopt, "not a league packet", false};
  }
  std::string_view body;
  if (auto fault = CheckSum(ABytes, body)) return {std::nullopt, fault->Error, fault->Damaged};
  TPacket packet;
  if (auto fault = ReadBody(body, packet)) return {std::nullopt, fault->Error, false};
  return {std::move(packet), "", false};
}

std::string UtcTimeText(int64_t ASeconds) {
  // Seconds become milliseconds for the date decoding, and the format gives exactly the shape that
  // ParseUtcTime demands.
  const TDateParts parts = DecodeDateTime(TDateTime{ASeconds * 1000});
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", parts.Year, parts.Month,
                parts.Day, parts.Hour, parts.Minute, parts.Second);
  return text;
}

std::optional<int64_t> ParseUtcTime(const std::string& AText) {
  static const std::string kShape = "dddd-dd-ddTdd:dd:ddZ";
  if (AText.size() != kShape.size()) return std::nullopt;
  for (size_t i = 0; i < kShape.size(); ++i) {
    const bool digit = AText[i] >= '0' && AText[i] <= '9';
    if (kShape[i] == 'd' ? !digit : AText[i] != kShape[i]) return std::nullopt;
  }
  const auto field = [&AText](size_t AAt, size_t ALength) {
    // std::stoi only ever sees digits here, because the shape check has already passed.
    return std::stoi(AText.substr(AAt, ALength));
  };
  const int year = field(0, 4);
  // Years before 1970 are refused before any encoding.
  if (year < 1970) return std::nullopt;
  const int64_t seconds =
      EncodeDateTime(year, field(5, 2), field(8, 2), field(11, 2), field(14, 2), field(17, 2))
          .Millis /
      1000;
  // A day or an hour out of range is carried over by the encoding, so the
  // text written back differs.
  if (UtcTimeText(seconds) != AText) return std::nullopt;
  return seconds;
}
