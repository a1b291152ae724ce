#include "year/rank.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/clock.h"
#include "platform/files.h"
#include "rules/names.h"
#include "rules/news.h"
#include "rules/realm.h"

namespace {

struct TRankRow {
  int64_t Nobles, Palace, Soldiers, Acres, Serfs, Spies, FightsWon;
};

// Every condition of a row must hold for its rank; rows 1 to 3.
constexpr TRankRow kRankRows[] = {
    {10, 5, 200, 5000, 1000, INT64_MIN, INT64_MIN},
    {20, 8, 400, 25000, 2000, INT64_MIN, INT64_MIN},
    {40, 10, 800, 100000, 3000, 10, 1},
};

bool MeetsRow(const TVarkandStats& S, const TRankRow& R) {
  return S.Nobles >= R.Nobles && S.Palace >= R.Palace && S.Soldiers >= R.Soldiers &&
         S.Acres >= R.Acres && S.Serfs >= R.Serfs && S.Spies >= R.Spies &&
         S.FightsWon >= R.FightsWon;
}

int64_t EarnedRank(const TVarkandStats& S) {
  int64_t rank = 0;
  for (int64_t r = 1; r <= 3; ++r) {
    if (MeetsRow(S, kRankRows[r - 1])) rank = r;
  }
  return rank;
}

std::string RankName(const TVarkandConfig& AConfig, int64_t ARank) {
  return RankTitleOr(AConfig, ARank, std::to_string(ARank));
}

// Failures to record the crowning are not the caller's concern: the rank and
// the win stand for this call all the same; the error log tells the sysop.
void AppendCrowning(TCall& ACall, const std::string& AName) {
  AppendTextToFile(JoinPath(ACall.Dirs.Data, kCrowningsFile), AName + " on " + TodayMmmDd());
}

std::string RoundOverFlagPath(const std::string& ADataDir) {
  return JoinPath(ADataDir, kRoundOverFile);
}

// The flag is only ever created, never replaced: the round's first winner
// stays its winner. False when somebody else's flag was there already; a
// flag that cannot be written leaves the caller the winner of this call.
bool WriteRoundOverFlag(TCall& ACall, const std::string& AName) {
  try {
    return CreateFileExclusive(RoundOverFlagPath(ACall.Dirs.Data),
                               RoundOverFlagText(AName));
  } catch (const EFileError&) {
    return true;
  }
}

}  // namespace

bool RoundOverFlagExists(const std::string& ADataDir) {
  return FileExists(RoundOverFlagPath(ADataDir));
}

bool CheckRankAndWin(TCall& ACall, TVarkandPlayer& P, bool& ARoundOver) {
  const int64_t oldRank = P.Stats.Rank;
  int64_t newRank = EarnedRank(P.Stats);
  // Ranks above 3 are given by the operator and are never recomputed.
  if (oldRank > 3) newRank = oldRank;

  if (newRank < oldRank) {
    ACall.Term.WriteLn();
    ACall.Term.WriteLn("|07You have been |09DEMOTED|07 to " + RankName(ACall.Config, newRank) +
                       ".|07");
  }
  if (newRank > oldRank) {
    ACall.Term.WriteLn();
    ACall.Term.WriteLn("|07You have been Crowned |09" + RankName(ACall.Config, newRank) +
                       "|07.|07");
    if (newRank == 3) AppendCrowning(ACall, P.Name);
  }
  P.Stats.Rank = newRank;

  if (newRank != 3 || ACall.Config.Reset_ != 1) return false;
  ARoundOver = true;
  return WriteRoundOverFlag(ACall, P.Name);
}

void ShowWonBanner(TCall& ACall) {
  ACall.Term.WriteLn();
  ACall.Term.WriteLn("|07              CONGRATULATIONS!!!");
  ACall.Term.WriteLn();
  ACall.Term.WriteLn("|03You have won the game!");
  ACall.Term.WriteLn("|06Your name has been added to the honorable list of Emperors.");
  ACall.Term.WriteLn("|07The Varkand game will be Reset tonight during Auto-Maintenance.");
  ACall.Term.WriteLn();
}
