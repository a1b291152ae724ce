/*
 * Tests the text form of a league packet. PacketText writes a fixed order of header lines, a blank
 * line, one tab-separated line per record with backslash escapes, an End count, and a CRC-32
 * checksum line over everything before it. ParsePacket reads that text back: round trips must give
 * an equal packet and byte-identical text. PacketWriteProblem names the reason a packet cannot be
 * written, and PacketText throws for exactly those packets. Each reader refusal is checked for its
 * message and for whether it counts as damage.
 */
#include "league/packet.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "league_packets.h"

namespace {

// Every byte but NUL, once each, in one field.
std::string AllBytes() {
  std::string bytes;
  // Starts at 1 because the reader refuses NUL. The other 255 byte values, including tab, newline,
  // carriage return and backslash, must survive escaping.
  for (int b = 1; b < 256; ++b) bytes += static_cast<char>(b);
  return bytes;
}

TPacket WithRecords(std::vector<TRecord> ARecords) {
  // Keeps the sample's header and acknowledgements and swaps only the records.
  TPacket packet = SamplePacket();
  packet.Records = std::move(ARecords);
  return packet;
}

TEST(LeaguePacket, WritesTheFormatAndReadsItBack) {
  const std::string text = PacketText(SamplePacket());
  // In record lines a newline is written as \n, a tab as \t and a backslash as \\, while spaces
  // and '@' pass as they are. An empty field leaves two tabs side by side. End counts the three
  // records.
  const std::string body =
      "VARKAND LEAGUE PACKET 1\n"
      "League: Northern Realms\n"
      "Round: 7\n"
      "From: 3\n"
      "Install: 0123456789abcdef\n"
      "To: 1\n"
      "Seq: 42\n"
      "Time: 2023-11-14T22:13:20Z\n"
      "Ack: 1 000000000000feed 3 5 9\n"
      "Ack: 2 000000000000beef 0\n"
      "Ack: 1 0000000000000001 0\n"
      "\n"
      "STANDING\tBob\t1200\t\t7\n"
      "MAIL\tAnn\tBob@Ice Castle\tline one\\nline\\ttwo\\\\\n"
      "PING\n"
      "End: 3\n";
  // The checksum covers the body up to and including the End line's newline, and is written as
  // eight lowercase hex digits.
  EXPECT_EQ(text, body + "Checksum: " + PacketChecksum(body) + "\n");
  // zlib's crc32 of a known text: the check value of the CRC-32 it is.
  EXPECT_EQ(PacketChecksum("123456789"), "cbf43926");
}

TEST(LeaguePacket, RoundTrips) {
  std::vector<TRecord> many;
  // 5000 records of two fields each, the second empty, give a body far longer than the sample's.
  for (int i = 0; i < 5000; ++i) many.push_back({"R", {std::to_string(i), ""}});
  const struct {
    const char* What;
    TPacket Packet;
  } rows[] = {
      {"the sample", SamplePacket()},
      {"every byte in fields", WithRecords({{"X", {AllBytes(), "\\t", AllBytes() + "\\"}}})},
      {"empty fields", WithRecords({{"E", {""}}, {"E", {"", ""}}, {"E", {}}})},
      {"no records, no acks",
       [] {
         TPacket p = WithRecords({});
         p.Acks.clear();
         return p;
       }()},
      {"many records", WithRecords(many)},
      {"acknowledgements only",
       [] {
         TPacket p = WithRecords({});
         // kAcksOnlySeq marks a packet that carries only acknowledgements and so holds no records.
         p.Id.Seq = kAcksOnlySeq;
         return p;
       }()},
      {"many acks",
       [] {
         TPacket p = SamplePacket();
         // Boards 4 to 999 with three installs each add 2988 acks, every board and install pair
         // distinct, because a repeated pair is refused.
         for (int32_t board = 4; board <= 999; ++board) {
           for (uint64_t install = 1; install <= 3; ++install) {
             p.Acks.push_back({board, TInstallId{install}, TAppliedSet{}});
           }
         }
         return p;
       }()},
      {"a league name with high bytes",
       [] {
         TPacket p = SamplePacket();
         // Leading and trailing spaces and UTF-8 bytes in the league name must come back unchanged
         // from the header line.
         p.League = " K\xc3\xb6nigreich ";
         return p;
       }()},
  };
  for (const auto& row : rows) {
    const std::string text = PacketText(row.Packet);
    const TPacketRead read = ParsePacket(text);
    ASSERT_TRUE(read.Packet) << row.What << ": " << read.Error;
    EXPECT_EQ(*read.Packet, row.Packet) << row.What;
    EXPECT_EQ(PacketText(*read.Packet), text) << row.What;
  }
}

TEST(LeaguePacket, RefusesToWriteWhatCannotBeRead) {
  // Each row breaks one thing in a good packet. The reason must match exactly, and record numbers
  // in reasons are 1-based, so Records[1] is "record 2".
  const std::vector<std::pair<const char*, std::function<void(TPacket&)>>> rows = {
      {"bad league name", [](TPacket& p) { p.League = "a\x01"; }},
      {"bad Round", [](TPacket& p) { p.Round = 0; }},
      {"bad To", [](TPacket& p) { p.Id.Destination = 1000; }},
      {"From and To are one board", [](TPacket& p) { p.Id.Destination = 3; }},
      {"bad Seq", [](TPacket& p) { p.Id.Seq = kMaxSequence + 1; }},
      {"records in a packet of acknowledgements only", [](TPacket& p) { p.Id.Seq = 0; }},
      {"bad Time", [](TPacket& p) { p.TimeUtc = -1; }},
      {"Ack given twice", [](TPacket& p) { p.Acks.push_back(p.Acks[0]); }},
      {"record 2 cannot be written", [](TPacket& p) { p.Records[1].Kind = "Mail"; }},
      {"record 3 cannot be written",
       [](TPacket& p) { p.Records[2].Fields = {std::string("a\0b", 3)}; }},
  };
  for (const auto& [problem, change] : rows) {
    TPacket packet = SamplePacket();
    change(packet);
    EXPECT_EQ(PacketWriteProblem(packet), problem);
    EXPECT_THROW(PacketText(packet), std::invalid_argument) << problem;
  }
}

// ---- the reader's refusals, each a change of a good packet

std::string Replaced(std::string AText, const std::string& AFrom, const std::string& ATo) {
  // Only the first occurrence is replaced. A pattern that is not found fails the running test
  // instead of quietly returning the text unchanged.
  const size_t at = AText.find(AFrom);
  EXPECT_NE(at, std::string::npos) << AFrom;
  if (at != std::string::npos) AText.replace(at, AFrom.size(), ATo);
  return AText;
}

// The text before the checksum line, changed, with a checksum that fits it.
std::string Resealed(const std::string& AFrom, const std::string& ATo) {
  const std::string text = PacketText(SamplePacket());
  std::string body = text.substr(0, text.rfind("Checksum: "));
  body = Replaced(body, AFrom, ATo);
  // The checksum is recomputed over the changed body, so the packet passes the checksum checks and
  // only the later content checks can refuse it.
  return body + "Checksum: " + PacketChecksum(body) + "\n";
}

TEST(LeaguePacket, RefusesEveryFaultWithItsReason) {
  const std::string good = PacketText(SamplePacket());
  // This runs from the last "Checksum: " to the end, newline included, so cutting its length off
  // leaves exactly the body.
  const std::string checksumLine = good.substr(good.rfind("Checksum: "));
  // Damaged is true only for a checksum line that is missing, unended, malformed or followed by
  // bytes, or for a checksum that does not match. Oversize, a wrong first line and every fault
  // found after the checksum passes are refusals, not damage. The header rows show that order,
  // leading zeros, real calendar dates and the trailing Z are all checked. Ack and record faults
  // carry their 1-based position.
  const struct {
    std::string Bytes;
    std::string Error;
    bool Damaged;
  } rows[] = {
      {good + std::string(kMaxPacketBytes, 'x'), "over 1048576 bytes", false},
      {Replaced(good, "PACKET 1", "PACKET 2"), "not a league packet", false},
      {"", "not a league packet", false},
      {good.substr(0, good.size() - checksumLine.size()), "missing checksum line", true},
      {good.substr(0, good.size() - 1), "checksum line not ended", true},
      {good + "x", "bytes after the checksum line", true},
      {good + "\n", "bytes after the checksum line", true},
      {good.substr(0, good.size() - checksumLine.size()) + "Checksum: 0BAD0BAD\n",
       "bad checksum line", true},
      {Replaced(good, "Seq: 42", "Seq: 43"), "checksum mismatch", true},
      {Replaced(good, "Bob\t1200", "Bob\t1300"), "checksum mismatch", true},
      {Resealed("Ann", std::string("A\0n", 3)), "NUL byte", false},
      {Resealed("Round: 7\n", ""), "missing header Round", false},
      {Resealed("Time: 2023-11-14T22:13:20Z\n", ""), "missing header Time", false},
      {Resealed("Round: 7\nFrom: 3\n", "From: 3\nRound: 7\n"), "header Round out of order", false},
      {Resealed("League: Northern Realms", "League: ."), "bad league name", false},
      {Resealed("League: Northern Realms", "League: North\x7f"), "bad league name", false},
      {Resealed("Round: 7", "Round: 07"), "bad Round", false},
      {Resealed("From: 3", "From: 1000"), "bad From", false},
      {Resealed("Install: 0123456789abcdef", "Install: 0123456789ABCDEF"), "bad Install", false},
      {Resealed("To: 1", "To: 0"), "bad To", false},
      {Resealed("To: 1", "To: 3"), "From and To are one board", false},
      {Resealed("Seq: 42", "Seq: 00"), "bad Seq", false},
      {Resealed("Seq: 42", "Seq: 0"), "records in a packet of acknowledgements only", false},
      {Resealed("Seq: 42", "Seq: 10000000000"), "bad Seq", false},
      {Resealed("2023-11-14T22", "2023-02-30T22"), "bad Time", false},
      {Resealed("22:13:20Z", "24:13:20Z"), "bad Time", false},
      {Resealed("22:13:20Z", "22:13:20"), "bad Time", false},
      {Resealed("feed 3 5 9", "feed 3 4 9"), "Ack 1: bad acknowledgement", false},
      {Resealed("Ack: 2 000000000000beef 0", "Ack: 2 000000000000beef"),
       "Ack 2: bad acknowledgement", false},
      {Resealed("Ack: 1 0000000000000001", "Ack: 1 000000000000feed"), "Ack 3: given twice", false},
      {Resealed("0\n\nSTANDING", "0\nSTANDING"), "missing blank line after the header", false},
      {Resealed("Bob\t1200", "B\\ob\t1200"), "record 1: bad escape", false},
      {Resealed("two\\\\\n", "two\\\n"), "record 2: bad escape", false},
      {Resealed("Bob\t1200", "Bob\r\t1200"), "record 1: unescaped carriage return", false},
      {Resealed("PING", "Ping"), "record 3: bad kind", false},
      {Resealed("PING", "\tPING"), "record 3: bad kind", false},
      {Resealed("End: 3", "End: 4"), "End count 4 does not match 3 records", false},
      {Resealed("End: 3", "End: three"), "bad End line", false},
      {Resealed("End: 3\n", ""), "missing End line", false},
  };
  for (const auto& row : rows) {
    const TPacketRead read = ParsePacket(row.Bytes);
    // A refusal yields no packet, together with its message and its damage flag.
    EXPECT_FALSE(read.Packet) << row.Error;
    EXPECT_EQ(read.Error, row.Error);
    EXPECT_EQ(read.Damaged, row.Damaged) << row.Error;
  }
}

}  // namespace
