// A league packet as the league tests start from: a league, a round, three
// acknowledgements and records of three kinds.
#pragma once
#include "league/packet.h"

inline TPacket SamplePacket() {
  TPacket packet;
  packet.League = "Northern Realms";
  packet.Round = 7;
  packet.Id = {3, TInstallId{0x0123456789abcdefULL}, 1, 42};
  packet.TimeUtc = 1700000000;  // 2023-11-14T22:13:20Z
  TAppliedSet applied;
  for (int64_t seq : {1, 2, 3, 5, 9}) applied.Add(seq);
  packet.Acks = {{1, TInstallId{0xfeedULL}, applied},
                 {2, TInstallId{0xbeefULL}, TAppliedSet{}},
                 {1, TInstallId{0x1ULL}, TAppliedSet{}}};
  packet.Records = {{"STANDING", {"Bob", "1200", "", "7"}},
                    {"MAIL", {"Ann", "Bob@Ice Castle", "line one\nline\ttwo\\"}},
                    {"PING", {}}};
  return packet;
}
