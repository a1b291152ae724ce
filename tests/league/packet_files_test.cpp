/*
 * Checks how league packets are named on disk and how names in a link box are told apart. A packet
 * name packs the origin board, the destination board and the sequence into fixed-width digits;
 * ParsePacketFileName accepts only that exact form. ClassifyInboundName also recovers the name
 * from the mailer's renamings and leaves every other file alone. The tests also cover three-digit
 * link box names, replacement when a packet is put out again, inbound listing in name order, and
 * install ids drawn from a scripted source and parsed strictly.
 */
#include "league/packet_files.h"

#include <gtest/gtest.h>

#include "league_packets.h"
#include "platform/file_info.h"
#include "platform/file_ops.h"
#include "rules/names.h"
#include "support/scripted_draw.h"
#include "support/temp_fixture.h"

namespace {

// Each row must round-trip: the triple formats to the file name and parses back unchanged. The
// fields are zero-padded to 3, 3 and 10 digits, so {1, 2, 42} gives vk001t002s0000000042.vkp, and
// the sequence 9999999999 still fits ten digits.
TEST(PacketFileNames, NameAPacketAndReadBack) {
  const struct {
    TPacketName Name;
    const char* File;
  } rows[] = {
      {{1, 2, 42}, "vk001t002s0000000042.vkp"},
      {{999, 1, 9999999999}, "vk999t001s9999999999.vkp"},
      {{20, 300, 1}, "vk020t300s0000000001.vkp"},
      {{1, 2, 0}, "vk001t002s0000000000.vkp"},  // acknowledgements only
  };
  for (const auto& row : rows) {
    EXPECT_EQ(PacketFileName(row.Name), row.File);
    EXPECT_EQ(ParsePacketFileName(row.File), row.Name) << row.File;
    EXPECT_EQ(ClassifyInboundName(row.File).Kind, TInboundKind::Packet) << row.File;
  }
  // SamplePacket goes from board 3 to board 1 with sequence 42, so the origin board comes first in
  // the name.
  EXPECT_EQ(PacketFileName(SamplePacket().Id), "vk003t001s0000000042.vkp");
}

TEST(PacketFileNames, TellPacketsFromTheMailersFilesAndOthers) {
  const struct {
    const char* File;
    TInboundKind Kind;
  } rows[] = {
      // The mailer's renamings of a second file of a name already there:
      // a number added after a dot, or the extension's last character changed.
      {"vk001t002s0000000042.vkp.1", TInboundKind::RenamedPacket},
      {"vk001t002s0000000042.vkp.12", TInboundKind::RenamedPacket},
      {"vk001t002s0000000042.vk0", TInboundKind::RenamedPacket},
      {"vk001t002s0000000042", TInboundKind::RenamedPacket},
      // Not ours: left alone.
      {".vk001t002s0000000042.vkp.tmp123-0", TInboundKind::NotOurs},  // a packet being written
      {"1a2b3c4d.dt", TInboundKind::NotOurs},                         // a partial transfer
      {"00010002.pkt", TInboundKind::NotOurs},
      {"vk000t002s0000000042.vkp", TInboundKind::NotOurs},  // board 0
      {"vk001t000s0000000042.vkp", TInboundKind::NotOurs},
      {"vk001t002s000000042.vkp", TInboundKind::NotOurs},   // a digit short
      {"vk1t2s42.vkp", TInboundKind::NotOurs},
      {"VK001T002S0000000042.VKP", TInboundKind::NotOurs},
      {"vk0a1t002s0000000042.vkp", TInboundKind::NotOurs},
      {"vk001x002s0000000042.vkp", TInboundKind::NotOurs},
      {"", TInboundKind::NotOurs},
  };
  for (const auto& row : rows) {
    const TInboundName read = ClassifyInboundName(row.File);
    EXPECT_EQ(read.Kind, row.Kind) << row.File;
    // Every row here fails the strict parse, renamed ones included; only the classifier recovers a
    // name from them.
    EXPECT_FALSE(ParsePacketFileName(row.File)) << row.File;
    // All renamed rows derive from vk001t002s0000000042, so each must yield the same triple.
    if (read.Kind == TInboundKind::RenamedPacket) {
      EXPECT_EQ(read.Name, (TPacketName{1, 2, 42})) << row.File;
    }
  }
}

TEST(LinkBoxNames, OnlyABoardsOwnThreeDigitsNameIt) {
  // LinkBoxName and BoardOfLinkBoxName round-trip across 1 to 999. Anything that is not exactly
  // three digits naming a board in that range reads as 0, including "000", "1000", a sign or a
  // trailing space.
  for (const int32_t board : {1, 7, 42, 999}) EXPECT_EQ(board, BoardOfLinkBoxName(LinkBoxName(board)));
  for (const char* other : {"7", "07", "0007", "000", "1000", "x07", "07 ", "-01", ""}) {
    EXPECT_EQ(0, BoardOfLinkBoxName(other)) << other;
  }
}

class PacketFilesTest : public TempDirTest {};

// Writing the same packet id twice returns the same path and leaves exactly one file in the box.
TEST_F(PacketFilesTest, WritingLeavesOnlyThePacketAndItReadsBack) {
  const std::string box = JoinPath(TempDir + "/outbound", LinkBoxName(1));
  EXPECT_EQ(LinkBoxName(1), "001");
  TPacket packet = SamplePacket();
  const std::string path = WritePacketFile(box, packet);
  // This changes the content but not the id, so the name stays the same; reading the file back
  // proves that the second write replaced the first.
  packet.Records.push_back({"AGAIN", {}});
  EXPECT_EQ(WritePacketFile(box, packet), path);  // put out again: replaced

  std::vector<std::string> names;
  ASSERT_TRUE(ListNames(box, names));
  EXPECT_EQ(names, std::vector<std::string>{"vk003t001s0000000042.vkp"});
  const TPacketRead read = ParsePacket(ReadFileBytes(path));
  ASSERT_TRUE(read.Packet) << read.Error;
  EXPECT_EQ(*read.Packet, packet);

  // An inbound box as the mailer leaves it: our packets are listed in order.
  WriteFile("outbound/001/vk002t001s0000000001.vkp.1", "x");
  WriteFile("outbound/001/.vk002t001s0000000002.vkp.tmp1-1", "x");
  WriteFile("outbound/001/1a2b3c4d.dt", "x");
  ASSERT_TRUE(ListInboundPackets(box, names));
  EXPECT_EQ(names,
            (std::vector<std::string>{"vk002t001s0000000001.vkp.1", "vk003t001s0000000042.vkp"}));
  // A box that does not exist is reported as a failure, not as an empty list.
  EXPECT_FALSE(ListInboundPackets(TempDir + "/nowhere", names));
}

TEST(InstallId, IsDrawnFromTheSourceGivenAndReadStrictly) {
  // The script supplies four draws. NewInstallId must use all of them, and the id's text is their
  // values in draw order, four lowercase hex digits each.
  TScript script({{65536, 0x0123}, {65536, 0x4567}, {65536, 0x89ab}, {65536, 0xcdef}});
  const TInstallId id = NewInstallId(script.Draw());
  EXPECT_TRUE(script.AllUsed());
  EXPECT_EQ(InstallIdText(id), "0123456789abcdef");
  EXPECT_EQ(ParseInstallId("0123456789abcdef"), id);
  // Only exactly 16 lowercase hex digits parse: uppercase, 15 or 17 digits, a non-hex letter and a
  // leading space all fail.
  for (const char* text : {"0123456789ABCDEF", "0123456789abcde", "0123456789abcdef0",
                           "0123456789abcdeg", " 123456789abcdef"}) {
    EXPECT_FALSE(ParseInstallId(text)) << text;
  }
}

}  // namespace
