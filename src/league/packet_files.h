// Packet files in the link boxes the mailer carries: their names, writing one
// into a destination's outbound box, and telling a packet from what else the
// mailer leaves in an inbound box.
//
// A packet's name is vk<from:3 digits>t<to:3 digits>s<seq:10 digits>.vkp
// (vk001t002s0000000042.vkp): no extension the mailer treats as mail or
// renames (.pkt, .tic, .req, the mail archives' .mo? .tu? .we? .th? .fr?
// .sa? .su?). It is written as a hidden file (the mailer sends no name that
// starts with ".") and renamed into place once flushed.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "league/packet.h"

// What a packet's file name tells: origin, destination and sequence number
// (the install id is in the header only).
struct TPacketName {
  int32_t Origin = 0;
  int32_t Destination = 0;
  int64_t Seq = 0;
  friend bool operator==(const TPacketName&, const TPacketName&) = default;
};

std::string PacketFileName(const TPacketName& AName);
std::string PacketFileName(const TPacketId& AId);
// A packet's file name read back; nothing for any other name.
std::optional<TPacketName> ParsePacketFileName(const std::string& AFileName);

// The box of one link in the outbound or inbound directory: the other
// board's number in three digits ("007").
std::string LinkBoxName(int32_t ABoard);
// The board (1 to 999) whose three-digit name ABoxName is exactly, as
// LinkBoxName gives it ("007"); 0 for any other text ("7", "1000", "x07").
int32_t BoardOfLinkBoxName(const std::string& ABoxName);

// Writes the packet into the box directory (created when missing) under its
// name, through a hidden file renamed into place, and gives the file's path.
// A packet of that name already there (put out earlier and not yet sent) is
// replaced. Throws EFileError, and std::invalid_argument for a packet that
// cannot be written.
std::string WritePacketFile(const std::string& ABoxDir, const TPacket& APacket);

// What a name in an inbound box is:
//  - Packet: a packet's name, as written.
//  - RenamedPacket: a packet's name that the mailer changed because a file
//    of that name was there already: the name up to its sequence number is
//    whole, and what follows is not ".vkp" (a changed last character, an
//    added suffix). Its header, not its name, tells which packet it is; it is
//    read as any packet (most often the duplicate it is).
//  - NotOurs: anything else, hidden files included (the mailer's partial
//    transfers and temporary files, our own staging files): left alone.
enum class TInboundKind { Packet, RenamedPacket, NotOurs };

struct TInboundName {
  TInboundKind Kind = TInboundKind::NotOurs;
  TPacketName Name;  // origin, destination and number its name gives
};
TInboundName ClassifyInboundName(const std::string& AFileName);

// The packets of an inbound box (Packet and RenamedPacket), by name. False,
// with errno set, when the box cannot be listed.
bool ListInboundPackets(const std::string& ABoxDir, std::vector<std::string>& AFileNames);
