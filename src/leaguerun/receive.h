// Taking in what arrived: every packet in the inbound boxes this board reads
// (a member: the hub's box; the hub: every board's) is applied once when it
// is for this board, forwarded unchanged when it is for another (the hub),
// or moved aside when it is bad. The acknowledgements every packet carries
// are read on the way.
#pragma once
#include "leaguerun/league_context.h"

struct TReceiveCounts {
  int Applied = 0, Repeats = 0, Forwarded = 0, Refused = 0, Waiting = 0;
  bool RecordsChanged = false;  // a packet applied changed rulers' records
};

TReceiveCounts ReceivePackets(TLeagueRun& ARun);
