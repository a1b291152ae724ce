/*
 * Carries the league's round from a crowning to a decision. ClaimWhenCrowned turns a local
 * crowning, found through the round-over flag file, into a claim: the hub adds it to its own
 * claims file, and a member sends a CLAIM record to the hub. On the hub, ApplyClaim takes in
 * members' claims, and DecideRound picks one claim of the current round from an active board,
 * holds it and sends a DECISION to every other board. ApplyDecision then holds that decision on
 * each member. A round counts as decided only while the decision file names the current round, so
 * a new round opens claiming again.
 */
#include "leaguerun/round_decision.h"

#include <algorithm>

#include "league/league_round.h"
#include "leaguerun/league_commit.h"
#include "maint/maint_log.h"
#include "maint/round_reset.h"
#include "platform/files.h"
#include "rules/names.h"
#include "rules/news.h"

namespace {

std::string OverFlagPath(const TLeagueRun& ARun) {
  return JoinPath(ARun.Dirs.Data, kRoundOverFile);
}

// What holding the decision changes: the decision kept, Vrk.Over naming
// the league's winner, the news.
void HoldDecision(const TLeagueRun& ARun, const TRoundDecision& ADecision,
                  TLeagueChanges& AChanges) {
  AChanges.PutFile(JoinPath(ARun.League.Root, "decision"), DecisionText(ADecision));
  AChanges.PutFile(OverFlagPath(ARun), RoundOverFlagText(LeagueWinnerName(ADecision)));
  AChanges.NewsLines.push_back(LeagueNewsLine(LeagueWinnerName(ADecision) +
                                              " is crowned: the league's round is over."));
  AChanges.LogLines.push_back("The league's round " + std::to_string(ADecision.Round) +
                              " is decided: " + LeagueWinnerName(ADecision) + ".");
}

// The changes are committed while the players directory lock is held; the news and log lines are
// written only after the block's end has released it.
void Commit(TLeagueRun& ARun, const TLeagueChanges& AChanges, const TLeagueState& ANext) {
  {
    TPlayersLock lock(ARun.Dirs.Players);
    CommitLeagueChanges(ARun, lock, AChanges, ANext);
  }
  WriteLeagueLines(ARun, AChanges);
}

// The claims file's content as read, with AClaim appended last; the result replaces the whole
// claims file.
std::vector<TRoundClaim> WithClaim(const TLeagueRun& ARun, const TRoundClaim& AClaim) {
  std::vector<TRoundClaim> claims = ReadClaims(ARun.League);
  claims.push_back(AClaim);
  return claims;
}

}  // namespace

bool RoundDecided(const TLeagueRun& ARun) {
  const auto decision = ReadDecision(ARun.League);
  return decision && decision->Round == ARun.State.Round;
}

void ClaimWhenCrowned(TLeagueRun& ARun) {
  // There are three ways out: this board already claimed the current round (ClaimRound is set
  // below and committed with the claim), the round is decided, or no crowning left a round-over
  // flag.
  if (ARun.State.ClaimRound == ARun.State.Round || RoundDecided(ARun) ||
      !FileExists(OverFlagPath(ARun))) {
    return;
  }
  const std::string ruler = ReadOverWinner(ARun.Dirs.Data);
  // An unusable ruler name sends no claim and leaves ClaimRound as it was, so a later run tries
  // again.
  if (!IsUsablePlayerName(ruler)) return;
  const TRoundClaim claim{ARun.State.Round, ARun.Me(), ruler, ARun.StartedAt};
  TLeagueState next = ARun.State;
  next.ClaimRound = ARun.State.Round;
  TLeagueChanges changes;
  if (ARun.Settings.IsHub()) {
    changes.PutFile(JoinPath(ARun.League.Root, "claims"), ClaimsText(WithClaim(ARun, claim)));
  } else {
    changes.Send(ARun.Settings.Hub, ClaimRecord(claim));
  }
  changes.LogLines.push_back(ruler + " was crowned here: this board claims the league's round.");
  Commit(ARun, changes, next);
}

void DecideRound(TLeagueRun& ARun) {
  if (RoundDecided(ARun)) return;
  std::vector<TRoundClaim> claims = ReadClaims(ARun.League);
  std::erase_if(claims, [&](const TRoundClaim& c) {
    return c.Round != ARun.State.Round || !ARun.Boards.Active(c.Board);
  });
  if (claims.empty()) return;
  // The earliest arrival wins, and the lower board number breaks a tie. Claims (board 3, 100),
  // (board 2, 100) and (board 5, 90) pick board 5; without board 5 they pick board 2.
  const TRoundClaim first = *std::min_element(
      claims.begin(), claims.end(), [](const TRoundClaim& A, const TRoundClaim& B) {
        return A.Arrived != B.Arrived ? A.Arrived < B.Arrived : A.Board < B.Board;
      });
  const TRoundDecision decision{first.Round, first.Ruler, first.Board, ARun.Boards.NameOf(first.Board)};
  TLeagueChanges changes;
  HoldDecision(ARun, decision, changes);
  // Every listed board other than this one is told, whatever its state.
  for (const TLeagueBoard& board : ARun.Boards.Boards) {
    if (board.Number != ARun.Me()) changes.Send(board.Number, DecisionRecord(decision));
  }
  // The state is committed unchanged, because the decision file itself marks the round as decided.
  Commit(ARun, changes, ARun.State);
}

std::string ApplyClaim(const TLeagueRun& ARun, const TPacket& APacket, const TRecord& ARecord,
                       TLeagueChanges& AChanges) {
  if (!ARun.Settings.IsHub()) return "a claim sent to a board that is not the hub";
  auto claim = ParseClaimRecord(ARecord, APacket.Id.Origin);
  if (!claim) return "bad CLAIM record";
  // A stale or late claim is logged and accepted with "", so the packet is applied rather than
  // refused.
  if (claim->Round != ARun.State.Round || RoundDecided(ARun)) {
    AChanges.LogLines.push_back("A claim of board " + std::to_string(claim->Board) +
                                " for a round decided already: ignored.");
    return "";
  }
  // The hub stamps the arrival with the start of its own run, so claims are ordered by the hub's
  // runs rather than by the sender's clock.
  claim->Arrived = ARun.StartedAt;
  AChanges.PutFile(JoinPath(ARun.League.Root, "claims"), ClaimsText(WithClaim(ARun, *claim)));
  AChanges.LogLines.push_back(claim->Ruler + " of board " + std::to_string(claim->Board) +
                              " claims the league's round.");
  return "";
}

std::string ApplyDecision(const TLeagueRun& ARun, const TPacket& APacket, const TRecord& ARecord,
                          TLeagueChanges& AChanges) {
  if (APacket.Id.Origin != ARun.Settings.Hub) return "a decision not from the hub";
  const auto decision = ParseDecisionRecord(ARecord);
  if (!decision) return "bad DECISION record";
  // A decision for another round, or one arriving while this board already holds one, is accepted
  // without any change.
  if (decision->Round == ARun.State.Round && !RoundDecided(ARun)) {
    HoldDecision(ARun, *decision, AChanges);
  }
  return "";
}
