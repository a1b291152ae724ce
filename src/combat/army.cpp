#include "combat/army.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "doorkit/door.h"
#include "platform/random.h"
#include "rules/news.h"

namespace {

std::string N(int64_t AValue) {
  return std::to_string(AValue);
}

double Strength(const TVarkandStats& S) {
  double strength = S.Soldiers * 0.05 + S.Nobles * 0.1 + S.Serfs * 0.003;
  strength += std::min(S.Acres * 0.0001, strength * 0.5);
  return strength;
}

// The spread of a round's random part, 2 to 999; clamped before it becomes
// a small integer, so no strength can make it overflow.
int32_t Spread(double AYou, double AHim) {
  const double spread = std::trunc(std::fabs(AYou - AHim)) + 2;
  return static_cast<int32_t>(std::clamp(spread, 2.0, 999.0));
}

struct TBattle {
  int64_t YDied = 0, HDied = 0, YNob = 0, HNob = 0, YCount = 0, HCount = 0;
};

bool BattleOver(const TVarkandStats& A, const TVarkandStats& D, const TBattle& B) {
  return A.Soldiers <= B.YDied || D.Soldiers <= B.HDied || A.Nobles <= B.YNob ||
         D.Nobles <= B.HNob || B.HDied + 25 < B.YDied || B.YDied + 25 < B.HDied ||
         B.YDied + B.HDied > 600;
}

TBattle FightRounds(const TVarkandStats& A, const TVarkandStats& D, double AYou, double AHim) {
  const int32_t x = Spread(AYou, AHim);
  TBattle b;
  bool over = false;
  for (int64_t uu = 1; uu <= A.Soldiers && !over; ++uu) {
    double yo = AYou, hi = AHim;
    RoundFigures(A, D, uu, x, yo, hi);
    if (yo < hi) {
      ++b.YCount;
      ++b.YDied;
      DoorWrite("|06-|07");
    } else {
      ++b.HCount;
      ++b.HDied;
      DoorWrite("|03+|07");
    }
    if (b.YCount == A.Nobles + 30) {
      ++b.YNob;
      b.YCount = 0;
      DoorWrite("|06X|07");
    }
    if (b.HCount == D.Nobles + 35) {
      ++b.HNob;
      b.HCount = 0;
      DoorWrite("|03*|07");
    }
    over = BattleOver(A, D, b);
  }
  return b;
}

// Land for the winner: a tenth of the loser's less the winner's losses, with
// a random floor, never more than the loser has.
int64_t LandTaken(int64_t ALoserAcres, int64_t AWinnerDied, int64_t AWinnerNobDied) {
  int64_t taken = RoundHalfEven(ALoserAcres * 0.1) - AWinnerDied - AWinnerNobDied * 10;
  const int64_t floor = Random(301) + 200;
  if (taken < floor) taken = Random(301) + 200;
  if (ALoserAcres < taken) taken = ALoserAcres;
  return std::max<int64_t>(taken, 0);
}

int64_t Reparation(int64_t AWinnerDiplomats, int64_t ALoserDiplomats, int64_t ALoserMoney) {
  if (AWinnerDiplomats <= 0) return 0;
  const double rate = AWinnerDiplomats > ALoserDiplomats ? 0.2 : 0.1;
  return std::min(RoundHalfEven(ALoserMoney * rate), ALoserMoney);
}

void Execute(TRaidContext& C, const std::string& ATS) {
  TVarkandStats& a = C.Attacker.Stats;
  TVarkandStats& d = C.Defender.Stats;
  C.Executed = true;
  DoorWriteLn("|02You Won!  Your armies have executed " + C.DefenderName + "!");
  DoorWriteLn("|02You take " + N(d.Acres) + " acres of land and " + N(d.Money) + " dollars!");
  AddTo(a.Acres, d.Acres);
  AddTo(a.Money, d.Money);
  d.Acres = 0;
  d.Money = 0;
  C.News("|0C" + ATS + " |03" + C.AttackerName + " executed " + C.DefenderName + ".");
  C.Deaths("|0C" + ATS + " |03" + C.DefenderName + " was executed by " + C.AttackerName + ".");
}

// The winner takes the loser's acres and the reparations, and both count the
// fight.
void SettleBattle(TVarkandStats& AWinner, TVarkandStats& ALoser, int64_t AAcres, int64_t ACash) {
  if (ACash > 0) {
    AddTo(AWinner.Money, ACash);
    TakeFrom(ALoser.Money, ACash);
  }
  AddTo(AWinner.Acres, AAcres);
  ALoser.Acres = std::max<int64_t>(SaturatingSub(ALoser.Acres, AAcres), 0);
  AddTo(AWinner.FightsWon, 1);
  AddTo(ALoser.FightsLost, 1);
}

void AttackerWins(TRaidContext& C, const TBattle& B, const std::string& ATS) {
  TVarkandStats& a = C.Attacker.Stats;
  TVarkandStats& d = C.Defender.Stats;
  const int64_t acres = LandTaken(d.Acres, B.YDied, B.YNob);
  if (d.Money < 1500 || d.Nobles < 1) return Execute(C, ATS);
  DoorWriteLn("|02Your attack is victorious!|07");
  DoorWriteLn("|07You took " + N(acres) + " acres from " + C.DefenderName + ".");
  const int64_t cash = Reparation(a.Diplomats, d.Diplomats, d.Money);
  if (cash > 0) {
    DoorWriteLn("|07Your Diplomat" + Plurals(a.Diplomats) + " negotiates $" + N(cash) +
                " for war reparation.");
  }
  SettleBattle(a, d, acres, cash);
  C.Feed("|02" + ATS + " |06" + C.AttackerName + " attacked you, killing " + N(B.HDied) +
         " soldier" + Plurals(B.HDied) + " and defeating you!");
  if (B.HNob > 0)
    C.Feed("|05You lost " + N(B.HNob) + " noble" + Plurals(B.HNob) + " in the battle.");
  if (cash > 0) C.Feed("|06You are forced to pay " + N(cash) + " dollars for war reparation.");
  if (acres > 0) C.Feed("|02" + N(acres) + " acres of land were lost.");
  C.News("|0C" + ATS + " |03" + C.AttackerName + " defeated " + C.DefenderName + "!");
}

void AttackerLoses(TRaidContext& C, const TBattle& B, const std::string& ATS) {
  TVarkandStats& a = C.Attacker.Stats;
  TVarkandStats& d = C.Defender.Stats;
  const int64_t acres = LandTaken(a.Acres, B.HDied, B.HNob);
  DoorWriteLn("|0CYour attack is a failure!  " + N(acres) + " acre" + Plurals(acres) + " " +
              WasWere(acres) + " taken!");
  const int64_t cash = Reparation(d.Diplomats, a.Diplomats, a.Money);
  if (cash > 0) {
    DoorWriteLn("|07" + C.DefenderName + "'s diplomat" + Plurals(d.Diplomats) + " negotiates $" +
                N(cash) + " for war reparation.");
  }
  SettleBattle(d, a, acres, cash);
  C.Feed("|02" + ATS + " |06" + C.AttackerName + " attacked you, killing " + N(B.HDied) +
         " soldier" + Plurals(B.HDied) + ", but you defeated him killing " + N(B.YDied) +
         " soldier" + Plurals(B.YDied) + "!");
  if (B.HNob > 0)
    C.Feed("|05You lost " + N(B.HNob) + " noble" + Plurals(B.HNob) + " in the battle.");
  if (acres > 0) C.Feed("|02You seized " + N(acres) + " acre" + Plurals(acres) + " of land!");
  C.News("|0C" + ATS + " |03" + C.DefenderName + " resisted " + C.AttackerName + "!");
}

void TakeLosses(int64_t& AValue, int64_t ALost) {
  AValue = std::max<int64_t>(SaturatingSub(AValue, ALost), 0);
}

void ShowSummary(const TRaidContext& C, const TBattle& B) {
  DoorWriteLn();
  DoorWrite("|07You lost " + N(B.YDied) + " soldier" + Plurals(B.YDied));
  if (B.YNob > 0) DoorWrite(" and " + N(B.YNob) + " noble" + Plurals(B.YNob));
  DoorWriteLn(".");
  if (C.Executed) return;
  DoorWrite("|03" + C.DefenderName + " lost " + N(B.HDied) + " soldier" + Plurals(B.HDied));
  if (B.HNob > 0) DoorWrite(" and " + N(B.HNob) + " noble" + Plurals(B.HNob));
  DoorWriteLn(".|07");
}

}  // namespace

void RoundFigures(const TVarkandStats& A, const TVarkandStats& D, int64_t AUU, int32_t AX,
                  double& Yo, double& Hi) {
  int64_t y = Random(AX) + 1;
  int64_t z = Random(AX) + 1;
  y += Random(50) + 1;
  z += Random(75) + 1;
  Yo += static_cast<double>(y);
  Hi += static_cast<double>(z);
  if (AUU == 1) {
    Yo = static_cast<double>(A.Soldiers);
    Hi = static_cast<double>(D.Soldiers);
  }
  if (AUU % 13 == 0) {
    Yo = static_cast<double>(A.Soldiers + Random(15) + 1);
    Hi = static_cast<double>(D.Soldiers + Random(15) + 1);
  }
  if (AUU % 29 == 0) {
    Yo = static_cast<double>(A.FightsWon);
    Hi = static_cast<double>(D.FightsWon);
  }
  if (AUU % 3 == 0) {
    Yo = static_cast<double>(A.Luck + Random(40) + 1);
    Hi = static_cast<double>(D.Luck + Random(45) + 1);
  }
  if (AUU % 5 == 0) {
    int64_t r = Random(15);
    Yo = static_cast<double>(r + A.Nobles + 1 + A.Luck);
    r = Random(15);
    Hi = static_cast<double>(r + D.Nobles + 1 + D.Luck);
  }
}

int64_t RoundHalfEven(double AValue) {
  const double r = std::nearbyint(AValue);  // the default mode rounds a half to even
  if (r >= 9223372036854775807.0) return INT64_MAX;
  if (r <= -9223372036854775808.0) return INT64_MIN;
  return static_cast<int64_t>(r);
}

bool DoFight1(TRaidContext& C) {
  TVarkandStats& a = C.Attacker.Stats;
  TVarkandStats& d = C.Defender.Stats;
  DoorWriteLn();
  DoorWriteLn("|02--- Attack with Army ---|07");
  DoorWriteLn();
  if (a.Soldiers < 1) {
    DoorWriteLn("|0CYou have no soldiers to attack with!|07");
    return false;
  }
  double you = Strength(a);
  if (C.AttackerArmyStarved > 0) you -= C.AttackerArmyStarved * 0.2;
  you = std::max(you, 0.0);
  const double him = std::max(Strength(d), 0.0);

  DoorWriteLn("|02   |03+ |05= |02Enemy Soldiers Killed       |06- |05= |02Your Soldiers Killed");
  DoorWriteLn("|02   |03* |05= |02Enemy Nobles Killed         |06X |05= |02Your Nobles Killed");
  DoorWriteLn();
  DoorWrite("|07");
  const TBattle b = FightRounds(a, d, you, him);
  DoorWriteLn();
  DoorWriteLn();
  const std::string ts = Timestamp();
  if (b.YDied <= b.HDied) {
    AttackerWins(C, b, ts);
  } else {
    AttackerLoses(C, b, ts);
  }
  TakeLosses(a.Soldiers, b.YDied);
  TakeLosses(d.Soldiers, b.HDied);
  TakeLosses(a.Nobles, b.YNob);
  TakeLosses(d.Nobles, b.HNob);
  ShowSummary(C, b);
  return true;
}
