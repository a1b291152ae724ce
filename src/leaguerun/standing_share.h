// Standings across the league. Each board sends the standing of its living
// realms to the hub at least once a day, after a league run that changed
// rulers' records, and at most hourly besides when it changed; the hub holds
// each board's, merges those of the boards in the league and sends the
// league's standing to every board when it changed. Every board writes its
// two league boards from the league's standing it holds.
#pragma once
#include <span>
#include <string>
#include <vector>

#include "league/league_changes.h"
#include "league/packet.h"
#include "leaguerun/league_context.h"

// Applies a STANDING group (a part of a board's or of the league's
// standing); "" or why the packet is refused.
std::string ApplyStandingRecords(const TLeagueRun& ARun, const TPacket& APacket,
                                 std::span<const TRecord> AGroup, TLeagueChanges& AChanges);

// Sends (or, on the hub, holds) this board's standing when due.
void ShareOwnStanding(TLeagueRun& ARun, bool ARecordsChanged);
// The hub: merges the boards' standings and sends the league's when it changed.
void MergeLeagueStanding(TLeagueRun& ARun);
// Writes VRK.LEAGUE.1 and .2 when the league's standing changed in this run
// or they are missing.
void WriteLeagueBoardsWhenDue(const TLeagueRun& ARun);
