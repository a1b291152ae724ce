/*
 * Builds and reads the fixed-width packet file names and the three-digit link box names, writes a
 * packet into a box, and sorts out which names in an inbound box are packets. ParseStem is shared
 * by the strict file-name reading and by ClassifyInboundName. ClassifyInboundName also accepts
 * names whose first 20 characters are a packet's stem but whose ending differs.
 */
#include "league/packet_files.h"

#include <algorithm>
#include <cstdio>

#include "platform/file_info.h"
#include "platform/file_ops.h"
#include "rules/names.h"

namespace {

constexpr const char* kPacketExtension = ".vkp";
// "vk" 3 digits "t" 3 digits "s" 10 digits: the name up to its extension.
constexpr size_t kStemLength = 20;

bool AllDigits(const std::string& AText) {
  return !AText.empty() && AText.find_first_not_of("0123456789") == std::string::npos;
}

// The name's stem read, or nothing when it is no packet name's stem.
std::optional<TPacketName> ParseStem(const std::string& AStem) {
  // The stem has "vk" at 0, the origin at 2 to 4, 't' at 5, the destination at 6 to 8, 's' at 9
  // and the sequence at 10 to 19. "vk001t002s0000000042" gives origin 1, destination 2 and
  // sequence 42.
  if (AStem.size() != kStemLength || AStem.compare(0, 2, "vk") != 0 || AStem[5] != 't' ||
      AStem[9] != 's') {
    return std::nullopt;
  }
  const std::string from = AStem.substr(2, 3), to = AStem.substr(6, 3), seq = AStem.substr(10, 10);
  if (!AllDigits(from) || !AllDigits(to) || !AllDigits(seq)) return std::nullopt;
  TPacketName name{std::stoi(from), std::stoi(to), std::stoll(seq)};
  // A board written as "000" passes the digit check but is refused here.
  if (!IsBoardNumber(name.Origin) || !IsBoardNumber(name.Destination) || name.Seq < kAcksOnlySeq) {
    return std::nullopt;
  }
  return name;
}

}  // namespace

std::string PacketFileName(const TPacketName& AName) {
  char text[48];
  // For boards 1 to 999 and sequences up to kMaxSequence the fields fill their widths exactly.
  // Every such name is then 24 characters long and sorts by origin, destination, then sequence.
  std::snprintf(text, sizeof text, "vk%03dt%03ds%010lld%s", static_cast<int>(AName.Origin),
                static_cast<int>(AName.Destination), static_cast<long long>(AName.Seq),
                kPacketExtension);
  return text;
}

std::string PacketFileName(const TPacketId& AId) {
  return PacketFileName(TPacketName{AId.Origin, AId.Destination, AId.Seq});
}

std::optional<TPacketName> ParsePacketFileName(const std::string& AFileName) {
  if (AFileName.size() != kStemLength + 4 || AFileName.substr(kStemLength) != kPacketExtension) {
    return std::nullopt;
  }
  return ParseStem(AFileName.substr(0, kStemLength));
}

std::string LinkBoxName(int32_t ABoard) {
  char text[16];
  std::snprintf(text, sizeof text, "%03d", static_cast<int>(ABoard));
  return text;
}

// The number is built digit by digit. "000" gives 0, the same result as a refused name, since no
// board has that number.
int32_t BoardOfLinkBoxName(const std::string& ABoxName) {
  if (ABoxName.size() != 3) return 0;
  int32_t board = 0;
  for (const char c : ABoxName) {
    if (c < '0' || c > '9') return 0;
    board = board * 10 + (c - '0');
  }
  return board;
}

std::string WritePacketFile(const std::string& ABoxDir, const TPacket& APacket) {
  // PacketText throws before any path is made or file written, so a packet that cannot be written
  // leaves the box untouched.
  const std::string text = PacketText(APacket);
  const std::string path = JoinPath(ABoxDir, PacketFileName(APacket.Id));
  WriteFileAtomic(path, text);
  return path;
}

TInboundName ClassifyInboundName(const std::string& AFileName) {
  if (const auto name = ParsePacketFileName(AFileName)) return {TInboundKind::Packet, *name};
  // A name holding a path separator is refused before the stem test. A name shorter than 20
  // characters then fails ParseStem's length check, and a hidden name fails its "vk" check.
  if (AFileName.find('/') != std::string::npos) return {};
  if (const auto name = ParseStem(AFileName.substr(0, kStemLength))) {
    return {TInboundKind::RenamedPacket, *name};
  }
  return {};
}

bool ListInboundPackets(const std::string& ABoxDir, std::vector<std::string>& AFileNames) {
  std::vector<std::string> names;
  if (!ListNames(ABoxDir, names)) return false;
  // The caller's list is cleared only after the box has been listed, so a failed listing leaves
  // the list as it was.
  AFileNames.clear();
  for (const std::string& name : names) {
    if (ClassifyInboundName(name).Kind != TInboundKind::NotOurs) AFileNames.push_back(name);
  }
  std::sort(AFileNames.begin(), AFileNames.end());
  return true;
}
