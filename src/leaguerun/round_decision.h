// The league's one round on the league run's side: a board whose round was
// won (Vrk.Over written by a crowning) claims it at the hub; the hub decides
// among the claims and tells every board; each board then holds the
// decision and rewrites Vrk.Over with the league's winner.
#pragma once
#include <string>
#include <vector>

#include "league/league_changes.h"
#include "league/packet.h"
#include "leaguerun/league_context.h"

// Sends this board's claim (on the hub: takes it in) once a round.
void ClaimWhenCrowned(TLeagueRun& ARun);
// The hub: decides the round among the claims that arrived, when it is not
// decided yet.
void DecideRound(TLeagueRun& ARun);
// Whether this board holds the decision of its round (no march is fought then).
bool RoundDecided(const TLeagueRun& ARun);

// The CLAIM (hub) and DECISION (member) records; "" or why refused.
std::string ApplyClaim(const TLeagueRun& ARun, const TPacket& APacket, const TRecord& ARecord,
                       TLeagueChanges& AChanges);
std::string ApplyDecision(const TLeagueRun& ARun, const TPacket& APacket, const TRecord& ARecord,
                          TLeagueChanges& AChanges);
