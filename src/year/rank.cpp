#include "year/rank.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "doorkit/door.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "rules/names.h"
#include "rules/news.h"
#include "rules/realm.h"
#include "rules/session.h"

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

std::string RankName(int64_t ARank) {
  return RankTitleOr(ARank, std::to_string(ARank));
}

// "mmm dd yyyy hh:nn", the time stamp of the round-end flag.
std::string NowForOverFlag() {
  TDateParts d = DecodeDateTime(Now());
  char buf[32];
  std::snprintf(buf, sizeof buf, "%s %02d %04d %02d:%02d", MonthAbbrev(d.Month), d.Day, d.Year,
                d.Hour, d.Minute);
  return buf;
}

// Failures to record the crowning are not the caller's concern: the rank and
// the win stand for this call all the same; the error log tells the sysop.
void AppendCrowning(const std::string& AName) {
  AppendTextToFile(JoinPath(Session.DataDir(), kCrowningsFile),
                   AName + " on " + TodayMmmDd());
}

std::string RoundOverFlagPath() {
  return JoinPath(Session.DataDir(), kRoundOverFile);
}

// The flag is only ever created, never replaced: the round's first winner
// stays its winner. False when somebody else's flag was there already; a
// flag that cannot be written leaves the caller the winner of this call.
bool WriteRoundOverFlag(const std::string& AName) {
  try {
    return CreateFileExclusive(RoundOverFlagPath(), AName + " on " + NowForOverFlag() + "\r\n");
  } catch (const EFileError&) {
    return true;
  }
}

}  // namespace

bool RoundOverFlagExists() {
  return FileExists(RoundOverFlagPath());
}

bool CheckRankAndWin(TVarkandPlayer& P, bool& ARoundOver) {
  const int64_t oldRank = P.Stats.Rank;
  int64_t newRank = EarnedRank(P.Stats);
  // Ranks above 3 are given by the operator and are never recomputed.
  if (oldRank > 3) newRank = oldRank;

  if (newRank < oldRank) {
    DoorWriteLn();
    DoorWriteLn("|07You have been |09DEMOTED|07 to " + RankName(newRank) + ".|07");
  }
  if (newRank > oldRank) {
    DoorWriteLn();
    DoorWriteLn("|07You have been Crowned |09" + RankName(newRank) + "|07.|07");
    if (newRank == 3) AppendCrowning(P.Name);
  }
  P.Stats.Rank = newRank;

  if (newRank != 3 || Session.Config().Reset_ != 1) return false;
  ARoundOver = true;
  return WriteRoundOverFlag(P.Name);
}

void ShowWonBanner() {
  DoorWriteLn();
  DoorWriteLn("|07              CONGRATULATIONS!!!");
  DoorWriteLn();
  DoorWriteLn("|03You have won the game!");
  DoorWriteLn("|06Your name has been added to the honorable list of Emperors.");
  DoorWriteLn("|07The Varkand game will be Reset tonight during Auto-Maintenance.");
  DoorWriteLn();
}
