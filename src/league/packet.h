// A league packet: the text file that carries records from one board to
// another, and its one strict reader.
//
//   VARKAND LEAGUE PACKET 1
//   League: <name>
//   Round: <number>
//   From: <board 1..999>
//   Install: <16 lower-case hex digits>
//   To: <board 1..999>
//   Seq: <1..9999999999, or 0 for acknowledgements only>
//   Time: <YYYY-MM-DDTHH:MM:SSZ, UTC>
//   Ack: <origin board> <install> <applied set>      (any number of these)
//   <blank line>
//   <one record a line>
//   End: <record count>
//   Checksum: <crc32 of every byte before this line, 8 lower-case hex digits>
//
// Lines end with a line feed; bytes are 8-bit as they are, never NUL.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "league/applied_set.h"
#include "league/packet_id.h"
#include "league/record_text.h"

// A packet's largest size in bytes; larger contents are split.
inline constexpr size_t kMaxPacketBytes = 1048576;
inline constexpr int64_t kMaxRound = 999999999;
// The sequence number of a packet that carries acknowledgements only: it
// holds no record, is applied by reading its acknowledgements, and is
// neither kept by its sender nor acknowledged. A newer one replaces an older
// one waiting in a box, as it says all the older one said.
inline constexpr int64_t kAcksOnlySeq = 0;

// The receiver's applied state for one origin's packets to it (the receiver
// is the packet's origin).
struct TAck {
  int32_t Origin = 0;
  TInstallId Install;
  TAppliedSet Applied;
  friend bool operator==(const TAck&, const TAck&) = default;
};

struct TPacket {
  std::string League;
  int64_t Round = 1;
  TPacketId Id;
  int64_t TimeUtc = 0;  // seconds since 1970-01-01 00:00 UTC
  std::vector<TAck> Acks;
  std::vector<TRecord> Records;
  friend bool operator==(const TPacket&, const TPacket&) = default;
};

// Why a packet cannot be written, or "" when it can: a league name a ruler
// could not have, a number out of range, an acknowledgement given twice for
// one origin and install, a record that cannot be written. (The size is the
// reader's check: a caller splits large contents before it gets here.)
std::string PacketWriteProblem(const TPacket& APacket);
// The packet's text. Throws std::invalid_argument naming the problem when
// PacketWriteProblem finds one.
std::string PacketText(const TPacket& APacket);

// The checksum line's value for the bytes before it.
std::string PacketChecksum(std::string_view ABytes);

// A packet read, or why it is none ("checksum mismatch", "record 3: bad
// escape", ...). Damaged is true when the file is not whole as its writer
// made it (its checksum is missing or wrong): a packet to ask for again,
// not to refuse.
struct TPacketRead {
  std::optional<TPacket> Packet;
  std::string Error;
  bool Damaged = false;
};
TPacketRead ParsePacket(const std::string& ABytes);

// "YYYY-MM-DDTHH:MM:SSZ" and its strict reading (a real date and time from
// the year 1970 to 9999).
std::string UtcTimeText(int64_t ASeconds);
std::optional<int64_t> ParseUtcTime(const std::string& AText);
