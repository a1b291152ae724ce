// Sending: the outbox packed into packets (kept in league/sent/ until their
// destination acknowledges them), acknowledgements owed sent on their own
// when nothing else goes to the board, and kept packets put out into the
// outbound boxes: those never put out, and those put out LEAGUERESEND
// minutes ago that the mailer has sent and no acknowledgement answered.
#pragma once
#include "leaguerun/league_context.h"

// The numbers of the kept packets, read from league/sent/.
void LoadKeptPackets(TLeagueRun& ARun);

// Packs the outbox; the number of packets made. Entries for a board not in
// the league are dropped (logged).
int PackOutbox(TLeagueRun& ARun);

// Sends the acknowledgements still owed, each board's in a packet of its own.
void SendAcknowledgementsOwed(TLeagueRun& ARun);

// Puts out what is due; the number of packets put out.
int PutOutKeptPackets(TLeagueRun& ARun);
