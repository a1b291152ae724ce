/*
 * Resolves one army attack without talking to the caller. ResolveArmyBattle rates each side's
 * strength, and FightRounds fights rounds until BattleOver holds or the attacker's soldier count
 * of rounds has run out. The side with fewer dead soldiers wins, a tie going to the attacker.
 * AttackerWins or AttackerLoses then moves acres and reparations through SettleBattle, or Execute
 * takes everything from a defender short of money or nobles, and the dead come off both sides
 * last. Every effect lands in the TCombatOutcome, and every random figure comes from the TDraw
 * passed in.
 */
#include "combat/army_rules.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/text.h"

namespace {

// The battle stops once one side has lost this many more soldiers than the other...
constexpr int64_t kLeadThatEndsBattle = 25;
// ...or both together more than this many.
constexpr int64_t kDeadThatEndBattle = 600;
// A side loses a noble for every this many rounds it loses past its count of nobles.
constexpr int64_t kAttackerRoundsPerNoble = 30;
constexpr int64_t kDefenderRoundsPerNoble = 35;

// Soldiers weigh most. With 1000 soldiers, 10 nobles and 2000 serfs: 50 + 1 + 6 = 57. Then 20000
// acres add 2, a bonus capped at half the rest (28.5), giving 59.
double Strength(const TVarkandStats& S) {
  double strength = S.Soldiers * 0.05 + S.Nobles * 0.1 + S.Serfs * 0.003;
  strength += std::min(S.Acres * 0.0001, strength * 0.5);
  return strength;
}

// The spread of a round's random part, 2 to 999; clamped before it becomes
// a small integer, so no strength can make it overflow.
int32_t Spread(double AYou, double AHim) {
  // With 57.9 against 40.2 the gap 17.7 truncates to 17, and 17 + 2 gives 19; equal strengths give
  // 2.
  const double spread = std::trunc(std::fabs(AYou - AHim)) + 2;
  return static_cast<int32_t>(std::clamp(spread, 2.0, 999.0));
}

// The dead of both sides: YDied and YNob are the attacker's soldiers and
// nobles, HDied and HNob the defender's; the counts are rounds lost since
// the side's last noble fell.
struct TBattle {
  // YCount and HCount restart at zero whenever that side loses a noble.
  int64_t YDied = 0, HDied = 0, YNob = 0, HNob = 0, YCount = 0, HCount = 0;
};

bool BattleOver(const TVarkandStats& A, const TVarkandStats& D, const TBattle& B) {
  // Ends when either side's dead reach its soldiers or nobles, when one side's dead exceed the
  // other's by more than kLeadThatEndsBattle, or when the dead of both pass kDeadThatEndBattle.
  return A.Soldiers <= B.YDied || D.Soldiers <= B.HDied || A.Nobles <= B.YNob ||
         D.Nobles <= B.HNob || B.HDied + kLeadThatEndsBattle < B.YDied ||
         B.YDied + kLeadThatEndsBattle < B.HDied || B.YDied + B.HDied > kDeadThatEndBattle;
}

// Fights the rounds; AMarks receives a mark for each death, shown as one line.
TBattle FightRounds(const TVarkandStats& A, const TVarkandStats& D, double AYou, double AHim,
                    std::string& AMarks, const TDraw& ADraw) {
  const int32_t spread = Spread(AYou, AHim);
  TBattle b;
  bool over = false;
  for (int64_t round = 1; round <= A.Soldiers && !over; ++round) {
    // Both figures restart from the strengths each round; RoundFigures adds draws to them or
    // overwrites them.
    double yo = AYou, hi = AHim;
    RoundFigures(A, D, round, spread, yo, hi, ADraw);
    // A tied round counts as a defender's death.
    if (yo < hi) {
      ++b.YCount;
      ++b.YDied;
      AMarks += "|06-|07";
    } else {
      ++b.HCount;
      ++b.HDied;
      AMarks += "|03+|07";
    }
    // Equality works because the count restarts: with 5 nobles, every 35th round lost costs a
    // noble.
    if (b.YCount == A.Nobles + kAttackerRoundsPerNoble) {
      ++b.YNob;
      b.YCount = 0;
      AMarks += "|06X|07";
    }
    if (b.HCount == D.Nobles + kDefenderRoundsPerNoble) {
      ++b.HNob;
      b.HCount = 0;
      AMarks += "|03*|07";
    }
    over = BattleOver(A, D, b);
  }
  return b;
}

// Land for the winner: a tenth of the loser's less the winner's losses, with
// a random floor, never more than the loser has.
int64_t LandTaken(int64_t ALoserAcres, int64_t AWinnerDied, int64_t AWinnerNobDied,
                  const TDraw& ADraw) {
  // Loser with 8000 acres, winner losing 40 soldiers and 1 noble: 800 - 40 - 10 = 750. When this
  // is below one draw, it is replaced by a second draw; it is then capped at the loser's acres and
  // at zero.
  int64_t taken = RoundHalfEven(ALoserAcres * 0.1) - AWinnerDied - AWinnerNobDied * 10;
  const int64_t floor = ADraw.Random(301) + 200;
  if (taken < floor) taken = ADraw.Random(301) + 200;
  if (ALoserAcres < taken) taken = ALoserAcres;
  return std::max<int64_t>(taken, 0);
}

// No diplomats, no reparation. Otherwise 20% when the winner has more diplomats, else 10%, capped
// at the loser's money: 10000 dollars and 3 against 2 diplomats give 2000.
int64_t Reparation(int64_t AWinnerDiplomats, int64_t ALoserDiplomats, int64_t ALoserMoney) {
  if (AWinnerDiplomats <= 0) return 0;
  const double rate = AWinnerDiplomats > ALoserDiplomats ? 0.2 : 0.1;
  return std::min(RoundHalfEven(ALoserMoney * rate), ALoserMoney);
}

// Takes all acres and money directly, bypassing SettleBattle, so neither side's fight counts
// change.
void Execute(const TCombatSides& S, TCombatOutcome& O) {
  TVarkandStats& a = O.Attacker;
  TVarkandStats& d = O.Defender;
  O.Executed = true;
  O.Show("|02You Won!  Your armies have executed " + S.DefenderName + "!");
  O.Show("|02You take " + Num(d.Acres) + " acres of land and " + Num(d.Money) + " dollars!");
  AddTo(a.Acres, d.Acres);
  AddTo(a.Money, d.Money);
  d.Acres = 0;
  d.Money = 0;
  O.News("|0C" + S.Timestamp + " |03" + S.AttackerName + " executed " + S.DefenderName + ".");
  O.Deaths("|0C" + S.Timestamp + " |03" + S.DefenderName + " was executed by " + S.AttackerName +
           ".");
}

// The winner takes the loser's acres and the reparations, and both count the
// fight.
void SettleBattle(TVarkandStats& AWinner, TVarkandStats& ALoser, int64_t AAcres, int64_t ACash) {
  if (ACash > 0) {
    AddTo(AWinner.Money, ACash);
    TakeFrom(ALoser.Money, ACash);
  }
  AddTo(AWinner.Acres, AAcres);
  // The subtraction saturates, and the clamp keeps acres from going below zero.
  ALoser.Acres = std::max<int64_t>(SaturatingSub(ALoser.Acres, AAcres), 0);
  AddTo(AWinner.FightsWon, 1);
  AddTo(ALoser.FightsLost, 1);
}

// "You lost 3 nobles in the battle." for the defender's feed.
void FeedNoblesLost(const TBattle& B, TCombatOutcome& O) {
  if (B.HNob > 0) O.Feed("|05You lost " + Num(B.HNob) + " noble" + Plurals(B.HNob) + " in the battle.");
}

void AttackerWins(const TCombatSides& S, const TBattle& B, TCombatOutcome& O, const TDraw& ADraw) {
  TVarkandStats& a = O.Attacker;
  TVarkandStats& d = O.Defender;
  const int64_t acres = LandTaken(d.Acres, B.YDied, B.YNob, ADraw);
  // Land is drawn before the execution test, so the draw is used up even when the defender is
  // executed. The test sees money and nobles from before the battle's losses.
  if (d.Money < 1500 || d.Nobles < 1) return Execute(S, O);
  O.Show("|02Your attack is victorious!|07");
  O.Show("|07You took " + Num(acres) + " acres from " + S.DefenderName + ".");
  const int64_t cash = Reparation(a.Diplomats, d.Diplomats, d.Money);
  if (cash > 0) {
    O.Show("|07Your Diplomat" + Plurals(a.Diplomats) + " negotiates $" + Num(cash) +
           " for war reparation.");
  }
  SettleBattle(a, d, acres, cash);
  O.Feed("|02" + S.Timestamp + " |06" + S.AttackerName + " attacked you, killing " + Num(B.HDied) +
         " soldier" + Plurals(B.HDied) + " and defeating you!");
  FeedNoblesLost(B, O);
  if (cash > 0) O.Feed("|06You are forced to pay " + Num(cash) + " dollars for war reparation.");
  if (acres > 0) O.Feed("|02" + Num(acres) + " acres of land were lost.");
  O.News("|0C" + S.Timestamp + " |03" + S.AttackerName + " defeated " + S.DefenderName + "!");
}

// The mirror of AttackerWins: the land and any reparation come from the attacker, measured against
// the defender's losses.
void AttackerLoses(const TCombatSides& S, const TBattle& B, TCombatOutcome& O, const TDraw& ADraw) {
  TVarkandStats& a = O.Attacker;
  TVarkandStats& d = O.Defender;
  const int64_t acres = LandTaken(a.Acres, B.HDied, B.HNob, ADraw);
  O.Show("|0CYour attack is a failure!  " + Num(acres) + " acre" + Plurals(acres) + " " +
         WasWere(acres) + " taken!");
  const int64_t cash = Reparation(d.Diplomats, a.Diplomats, a.Money);
  if (cash > 0) {
    O.Show("|07" + S.DefenderName + "'s diplomat" + Plurals(d.Diplomats) + " negotiates $" +
           Num(cash) + " for war reparation.");
  }
  SettleBattle(d, a, acres, cash);
  O.Feed("|02" + S.Timestamp + " |06" + S.AttackerName + " attacked you, killing " + Num(B.HDied) +
         " soldier" + Plurals(B.HDied) + ", but you defeated him killing " + Num(B.YDied) +
         " soldier" + Plurals(B.YDied) + "!");
  FeedNoblesLost(B, O);
  if (acres > 0) O.Feed("|02You seized " + Num(acres) + " acre" + Plurals(acres) + " of land!");
  O.News("|0C" + S.Timestamp + " |03" + S.DefenderName + " resisted " + S.AttackerName + "!");
}

void TakeLosses(int64_t& AValue, int64_t ALost) {
  // Saturates, then clamps at zero, so a count never goes negative.
  AValue = std::max<int64_t>(SaturatingSub(AValue, ALost), 0);
}

// "3 soldiers and 1 noble", the dead of one side.
std::string DeadText(int64_t ASoldiers, int64_t ANobles) {
  std::string text = Num(ASoldiers) + " soldier" + Plurals(ASoldiers);
  if (ANobles > 0) text += " and " + Num(ANobles) + " noble" + Plurals(ANobles);
  return text;
}

void ShowSummary(const TCombatSides& S, const TBattle& B, TCombatOutcome& O) {
  O.Show();
  O.Show("|07You lost " + DeadText(B.YDied, B.YNob) + ".");
  // After an execution only the attacker's own losses are shown.
  if (O.Executed) return;
  O.Show("|03" + S.DefenderName + " lost " + DeadText(B.HDied, B.HNob) + ".|07");
}

}  // namespace

void RoundFigures(const TVarkandStats& A, const TVarkandStats& D, int64_t ARound, int32_t ASpread,
                  double& Yo, double& Hi, const TDraw& ADraw) {
  // Four draws are taken every round, even when a rule below overwrites the figures. The rules go
  // in order and a later one wins: round 1 uses soldiers, multiples of 13 soldiers plus a draw, 29
  // fights won, 3 luck, 5 nobles plus luck. So round 15 follows the nobles rule and round 377 (13
  // × 29) fights won. The defender's draws reach higher.
  int64_t y = ADraw.Random(ASpread) + 1;
  int64_t z = ADraw.Random(ASpread) + 1;
  y += ADraw.Random(50) + 1;
  z += ADraw.Random(75) + 1;
  Yo += static_cast<double>(y);
  Hi += static_cast<double>(z);
  if (ARound == 1) {
    Yo = static_cast<double>(A.Soldiers);
    Hi = static_cast<double>(D.Soldiers);
  }
  if (ARound % 13 == 0) {
    Yo = static_cast<double>(A.Soldiers + ADraw.Random(15) + 1);
    Hi = static_cast<double>(D.Soldiers + ADraw.Random(15) + 1);
  }
  if (ARound % 29 == 0) {
    Yo = static_cast<double>(A.FightsWon);
    Hi = static_cast<double>(D.FightsWon);
  }
  if (ARound % 3 == 0) {
    Yo = static_cast<double>(A.Luck + ADraw.Random(40) + 1);
    Hi = static_cast<double>(D.Luck + ADraw.Random(45) + 1);
  }
  if (ARound % 5 == 0) {
    int64_t r = ADraw.Random(15);
    Yo = static_cast<double>(r + A.Nobles + 1 + A.Luck);
    r = ADraw.Random(15);
    Hi = static_cast<double>(r + D.Nobles + 1 + D.Luck);
  }
}

int64_t RoundHalfEven(double AValue) {
  const double r = std::nearbyint(AValue);  // the default mode rounds a half to even
  // Anything at or past the int64 range saturates instead of overflowing the cast.
  if (r >= 9223372036854775807.0) return INT64_MAX;
  if (r <= -9223372036854775808.0) return INT64_MIN;
  return static_cast<int64_t>(r);
}

TCombatOutcome ResolveArmyBattle(const TCombatSides& S, int64_t AArmyStarved, const TDraw& ADraw) {
  TCombatOutcome o(S);
  o.Show();
  o.Show("|02--- Attack with Army ---|07");
  o.Show();
  // With no soldiers the figures are returned unchanged and Fought stays false.
  if (o.Attacker.Soldiers < 1) {
    o.Show("|0CYou have no soldiers to attack with!|07");
    return o;
  }
  o.Fought = true;
  const TVarkandStats& a = S.Attacker.Stats;
  const TVarkandStats& d = S.Defender.Stats;
  double you = Strength(a);
  // Each starved soldier costs 0.2: 50 starved take 10 off, and the result never drops below zero.
  if (AArmyStarved > 0) you -= AArmyStarved * 0.2;
  you = std::max(you, 0.0);
  const double him = std::max(Strength(d), 0.0);

  o.Show("|02   |03+ |05= |02Enemy Soldiers Killed       |06- |05= |02Your Soldiers Killed");
  o.Show("|02   |03* |05= |02Enemy Nobles Killed         |06X |05= |02Your Nobles Killed");
  o.Show();
  std::string marks = "|07";
  const TBattle b = FightRounds(a, d, you, him, marks, ADraw);
  o.Show(marks);
  o.Show();
  // Equal dead counts give the attacker the win.
  if (b.YDied <= b.HDied) {
    AttackerWins(S, b, o, ADraw);
  } else {
    AttackerLoses(S, b, o, ADraw);
  }
  // Losses are applied after settling, so execution and land were judged on the pre-battle
  // figures.
  TakeLosses(o.Attacker.Soldiers, b.YDied);
  TakeLosses(o.Defender.Soldiers, b.HDied);
  TakeLosses(o.Attacker.Nobles, b.YNob);
  TakeLosses(o.Defender.Nobles, b.HNob);
  ShowSummary(S, b, o);
  return o;
}
