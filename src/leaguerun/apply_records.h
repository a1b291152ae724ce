// What the records of a packet for this board change. Records come in
// groups: a group's first record says what follows (BOARDS then its BOARD
// records, STANDING then its REALM records); other kinds stand alone.
#pragma once
#include <string>

#include "league/league_changes.h"
#include "league/packet.h"
#include "leaguerun/league_context.h"

struct TApplied {
  std::string Refusal;  // why the packet is refused (then nothing applies)
  TLeagueChanges Changes;
};

TApplied ApplyPacketRecords(const TLeagueRun& ARun, const TPacket& APacket);

// A line of league news a board may send: 1 to kMaxLeagueNews bytes, no
// control byte (pipe colour codes are text).
inline constexpr size_t kMaxLeagueNews = 240;
bool IsLeagueNewsText(const std::string& AText);

// The record that tells AOrigin its packet was refused, and why.
TRecord RefusedRecord(const TPacketId& AId, const std::string& AWhy);
