// A league packet as it may arrive from another board: whatever the bytes,
// the reader gives a packet or a reason, and a packet it gives writes back
// to the very bytes it was read from. The first byte chooses whether the
// rest is taken as it is or first sealed with the checksum it needs, so the
// reader's checks behind the checksum are reached too; the same bytes are
// also taken as a file name in an inbound box.
#include <string>

#include "fuzz_support.h"
#include "league/packet.h"
#include "league/packet_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TFuzzInput in(data, size);
  const bool seal = (in.Byte() & 1) != 0;
  std::string bytes = in.Rest();

  const TInboundName name = ClassifyInboundName(bytes);
  if (name.Kind == TInboundKind::Packet) FUZZ_CHECK(PacketFileName(name.Name) == bytes);
  if (name.Kind != TInboundKind::NotOurs) FUZZ_CHECK(bytes.find('/') == std::string::npos);

  if (seal) bytes += "Checksum: " + PacketChecksum(bytes) + "\n";
  const TPacketRead read = ParsePacket(bytes);
  FUZZ_CHECK(read.Packet.has_value() == read.Error.empty());
  if (!read.Packet) return 0;
  FUZZ_CHECK(!read.Damaged);
  FUZZ_CHECK(PacketWriteProblem(*read.Packet).empty());
  const std::string text = PacketText(*read.Packet);
  FUZZ_CHECK(text == bytes);
  FUZZ_CHECK(ParsePacket(text).Packet == read.Packet);
  return 0;
}
