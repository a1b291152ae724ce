// Acknowledgements: what each destination applied of this board's packets.
// A kept packet it applied goes; told that it applied a number this board
// has not sent yet, the board was restored from a backup and takes a new
// install id (its partners then see a new stream instead of old numbers).
#pragma once
#include "league/packet.h"
#include "leaguerun/league_context.h"

// Reads the acknowledgements APacket carries for this board.
void TakeAcknowledgements(TLeagueRun& ARun, const TPacket& APacket);

// The acknowledgements a packet to ADestination carries: what this board
// applied of each of its streams.
std::vector<TAck> AcknowledgementsFor(const TLeagueRun& ARun, int32_t ADestination);

// Every number in A or B.
TAppliedSet MergedApplied(const TAppliedSet& A, const TAppliedSet& B);
