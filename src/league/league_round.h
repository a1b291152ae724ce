// One round for the league. A crowning on any board writes Vrk.Over as
// always and is a claim: the board tells the hub, and no more years are
// played there while the league decides. The hub decides at its next league
// run, in the order the claims reached it (claims that arrived in one run by
// board number), and tells every board; each board then rewrites Vrk.Over
// with the league's winner ("Name of Board") and its next maintenance runs
// the round reset, after which the board's league bookkeeping starts the
// next round (its settings and the list of boards stay).
//
//   CLAIM    <round> <ruler>                      a board to the hub
//   DECISION <round> <ruler> <board> <board name> the hub to every board
//
//   league/claims    on the hub: the claims of the round, in arrival order
//   league/decision  the league's decision of the round, once it is known
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "league/league_paths.h"
#include "league/record_text.h"

struct TRoundClaim {
  int64_t Round = 0;
  int32_t Board = 0;
  std::string Ruler;
  int64_t Arrived = 0;  // on the hub: the start of the league run that took it in
  friend bool operator==(const TRoundClaim&, const TRoundClaim&) = default;
};

struct TRoundDecision {
  int64_t Round = 0;
  std::string Ruler;
  int32_t Board = 0;
  std::string BoardName;
  friend bool operator==(const TRoundDecision&, const TRoundDecision&) = default;
};

TRecord ClaimRecord(const TRoundClaim& AClaim);
// A CLAIM from AOrigin read; nothing when it is not one.
std::optional<TRoundClaim> ParseClaimRecord(const TRecord& ARecord, int32_t AOrigin);
TRecord DecisionRecord(const TRoundDecision& ADecision);
std::optional<TRoundDecision> ParseDecisionRecord(const TRecord& ARecord);

// The hub's claims of the round (none when there is no file), and their text.
// The claim that wins is the first to arrive; of claims that arrived in one
// run, the one of the lowest board number.
std::vector<TRoundClaim> ReadClaims(const TLeagueDirs& ADirs);
std::string ClaimsText(const std::vector<TRoundClaim>& AClaims);

// The decision this board holds, if any, and its text.
std::optional<TRoundDecision> ReadDecision(const TLeagueDirs& ADirs);
std::string DecisionText(const TRoundDecision& ADecision);

// The winner as Vrk.Over and the hall of fame name them: "Ann of Ice Castle".
std::string LeagueWinnerName(const TRoundDecision& ADecision);

// Whether this board's round may be reset: it is in no league, or the
// league decided the round the board is in.
bool LeagueRoundDecided(const TLeagueDirs& ADirs);
// After a round reset: the board's league bookkeeping goes on to the next
// round. The decision, the claims, the standings and their parts, the
// marches still away and what waits in the outbox go; the settings, the list
// of boards and what each board applied stay. Throws EFileError.
void StartNextLeagueRound(const TLeagueDirs& ADirs, const std::string& ADataDir);
