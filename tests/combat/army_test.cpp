#include "combat/army.h"

#include <gtest/gtest.h>

#include "combat/combat_fixture.h"

namespace {

size_t CountOf(const std::string& AText, const std::string& APart) {
  size_t n = 0;
  for (size_t at = AText.find(APart); at != std::string::npos; at = AText.find(APart, at + 1)) ++n;
  return n;
}

}  // namespace

TEST(RoundHalfEven, HalvesGoToTheEvenNeighbourAndHugeValuesStayInRange) {
  EXPECT_EQ(2, RoundHalfEven(2.5));
  EXPECT_EQ(4, RoundHalfEven(3.5));
  EXPECT_EQ(-2, RoundHalfEven(-2.5));
  EXPECT_EQ(3, RoundHalfEven(2.6));
  EXPECT_EQ(INT64_MAX, RoundHalfEven(1e30));
  EXPECT_EQ(INT64_MIN, RoundHalfEven(-1e30));
}

TEST_F(CombatTest, RoundOverridesApplyInOrderSoTheLaterOneWins) {
  Att.Stats = {};
  Def.Stats = {};
  Att.Stats.Soldiers = 100, Def.Stats.Soldiers = 200;
  Att.Stats.FightsWon = 7, Def.Stats.FightsWon = 9;
  Att.Stats.Luck = 3, Def.Stats.Luck = 4;
  Att.Stats.Nobles = 10, Def.Stats.Nobles = 20;
  const TDraws base = {{5, 1}, {5, 2}, {50, 3}, {75, 4}};  // Yo += 2 + 4, Hi += 3 + 5
  struct {
    int64_t uu;
    TDraws extra;
    double yo, hi;
  } cases[] = {
      {2, {}, 16, 28},    // strengths 10 and 20 plus the draws
      {1, {}, 100, 200},  // the soldier counts
      {13, {{15, 5}, {15, 6}}, 106, 207},
      {29, {}, 7, 9},  // fights won
      {3, {{40, 10}, {45, 11}}, 14, 16},
      {5, {{15, 1}, {15, 2}}, 15, 27},
      {15, {{40, 0}, {45, 0}, {15, 1}, {15, 2}}, 15, 27},    // 5 replaces 3
      {39, {{15, 0}, {15, 0}, {40, 10}, {45, 11}}, 14, 16},  // 3 replaces 13
      {87, {{40, 10}, {45, 11}}, 14, 16},                    // 3 replaces 29
  };
  for (const auto& c : cases) {
    TDraws draws = base;
    draws.insert(draws.end(), c.extra.begin(), c.extra.end());
    Draws.Expect(draws);
    double yo = 10, hi = 20;
    RoundFigures(Att.Stats, Def.Stats, c.uu, 5, yo, hi);
    EXPECT_EQ(c.yo, yo) << c.uu;
    EXPECT_EQ(c.hi, hi) << c.uu;
    Draws.VerifyAllUsed();
  }
}

TEST_F(CombatTest, NoSoldiersNoBattle) {
  Att.Stats.Soldiers = 0;
  TRaidContext c = Context();
  EXPECT_FALSE(DoFight1(Call(), c));
  EXPECT_NE(std::string::npos, Output().find("|0CYou have no soldiers to attack with!|07"));
  EXPECT_TRUE(c.Lines.empty());
}

// Equal realms with every draw 0: each round is a tie the attacker wins.
TEST_F(CombatTest, BattleEndsOnA25SoldierLeadOnASpentSideAndAt600Dead) {
  ZeroDraws();
  auto fight = [&](int64_t AAttSoldiers, int64_t ADefSoldiers, int64_t ADefLuck,
                   int64_t ADefNobles = 1000) {
    Att.Stats = {};
    Def.Stats = {};
    Att.Stats.Soldiers = AAttSoldiers, Def.Stats.Soldiers = ADefSoldiers;
    Att.Stats.Nobles = 1000, Def.Stats.Nobles = ADefNobles;
    Att.Stats.Money = Def.Stats.Money = 100000;
    Def.Stats.Luck = ADefLuck;
    Def.Stats.FightsWon = ADefLuck > 0 ? 1 : 0;
    TRaidContext c = Context();
    EXPECT_TRUE(DoFight1(Call(), c));
    return Output();
  };
  std::string out = fight(1000, 1000, 0);  // the defender falls behind by 26
  EXPECT_EQ(26u, CountOf(out, "|03+|07"));
  EXPECT_EQ(974, Def.Stats.Soldiers);

  // A stronger, luckier defender wins every round: the attacker falls behind
  // by 26 and loses.
  out = fight(1000, 1100, 100, 1100);
  EXPECT_EQ(26u, CountOf(out, "|06-|07"));
  EXPECT_EQ(0u, CountOf(out, "|03+|07"));
  EXPECT_EQ(974, Att.Stats.Soldiers);
  EXPECT_EQ(1100, Def.Stats.Soldiers);

  out = fight(1000, 3, 0);  // the defender's army is spent
  EXPECT_EQ(3u, CountOf(out, "|03+|07"));
  EXPECT_EQ(0, Def.Stats.Soldiers);

  // The defender's luck and fights won take rounds 3, 5 and 29 of each
  // thirty: the battle runs to 601 dead.
  out = fight(1000, 1000, 100);
  EXPECT_EQ(310u, CountOf(out, "|03+|07"));
  EXPECT_EQ(291u, CountOf(out, "|06-|07"));
  EXPECT_NE(std::string::npos, out.find("|07You lost 291 soldiers."));
  EXPECT_NE(std::string::npos, out.find("|03Bob Roe lost 310 soldiers.|07"));
}

// Two rounds for two soldiers: the attacker loses the first on numbers and
// wins the second on strength; one dead each is the attacker's victory.
TEST_F(CombatTest, EqualLossesAreTheAttackersVictory) {
  ZeroDraws();
  Att.Stats = {};
  Def.Stats = {};
  Att.Stats.Soldiers = 2, Def.Stats.Soldiers = 3;
  Att.Stats.Nobles = 1001, Def.Stats.Nobles = 1000;
  Att.Stats.Money = Def.Stats.Money = 100000;
  TRaidContext c = Context();
  ASSERT_TRUE(DoFight1(Call(), c));
  const std::string out = Output();
  EXPECT_NE(std::string::npos, out.find("|06-|07|03+|07"));
  EXPECT_EQ(1, Att.Stats.Soldiers);
  EXPECT_EQ(2, Def.Stats.Soldiers);
  EXPECT_EQ(1, Att.Stats.FightsWon);
  EXPECT_EQ(0, Att.Stats.FightsLost);
  EXPECT_EQ(1, Def.Stats.FightsLost);
  EXPECT_EQ("|0C" + TS + " |03Ann Lee defeated Bob Roe!\n", Texts(c, TLineFile::News));
}

TEST_F(CombatTest, VictoryTakesLandWithItsFloorAndReparations) {
  Att.Stats.Soldiers = 10, Def.Stats.Soldiers = 1;
  Att.Stats.Nobles = 1, Def.Stats.Nobles = 1;
  Att.Stats.Diplomats = 2, Def.Stats.Diplomats = 1;
  Def.Stats.Acres = 3000, Def.Stats.Money = 2505;
  // Round 1 compares the armies; the defender's one soldier falls.
  // Land: a tenth is 300, below the floor 450, so a second draw gives 260.
  Draws.Expect({{2, 0}, {2, 0}, {50, 0}, {75, 0}, {301, 250}, {301, 60}});
  TRaidContext c = Context();
  ASSERT_TRUE(DoFight1(Call(), c));
  const std::string out = Output();
  EXPECT_NE(std::string::npos, out.find("|07You took 260 acres from Bob Roe.\r\n"));
  // A fifth of 2505 is 501.
  EXPECT_NE(std::string::npos,
            out.find("|07Your Diplomats negotiates $501 for war reparation.\r\n"));
  EXPECT_EQ(260, Att.Stats.Acres);
  EXPECT_EQ(2740, Def.Stats.Acres);
  EXPECT_EQ(501, Att.Stats.Money);
  EXPECT_EQ(2004, Def.Stats.Money);
  EXPECT_EQ(1, Att.Stats.FightsWon);
  EXPECT_EQ(1, Def.Stats.FightsLost);
  EXPECT_EQ(0, Def.Stats.Soldiers);
  EXPECT_EQ("|02" + TS + " |06Ann Lee attacked you, killing 1 soldier and defeating you!\n" +
                "|06You are forced to pay 501 dollars for war reparation.\n" +
                "|02260 acres of land were lost.\n",
            Texts(c, TLineFile::Feed));
  EXPECT_EQ("|0C" + TS + " |03Ann Lee defeated Bob Roe!\n", Texts(c, TLineFile::News));
}

TEST_F(CombatTest, ReparationRatesAndTheLosersLand) {
  struct {
    int64_t winnerDipl, loserDipl, loserMoney, cash;
  } cases[] = {{0, 0, 5000, 0},
               {1, 1, 5000, 500},
               {1, 2, 5000, 500},
               {3, 2, 5000, 1000},
               {1, 1, 25, 2} /* 2.5 rounds to 2 */,
               {1, 1, 45, 4} /* 4.5 to 4 */};
  for (const auto& k : cases) {
    Att = {};
    Def = {};
    Att.Name = "Ann Lee", Def.Name = "Bob Roe";
    Att.Stats.Soldiers = 10, Def.Stats.Soldiers = 30;  // the defender wins round 1
    Att.Stats.Acres = 1000;
    Def.Stats.Diplomats = k.winnerDipl, Att.Stats.Diplomats = k.loserDipl;
    Att.Stats.Money = k.loserMoney;
    // Strengths 0.6 and 1.5: spread 2. Land: 100 less 0 dead, floor 200, then 201.
    Draws.Expect({{2, 0}, {2, 0}, {50, 0}, {75, 0}, {301, 0}, {301, 1}});
    TRaidContext c = Context();
    ASSERT_TRUE(DoFight1(Call(), c));
    Draws.VerifyAllUsed();
    const std::string out = Output();
    EXPECT_NE(std::string::npos, out.find("|0CYour attack is a failure!  201 acres were taken!"));
    EXPECT_EQ(k.loserMoney - k.cash, Att.Stats.Money) << k.winnerDipl << " " << k.loserMoney;
    EXPECT_EQ(k.cash, Def.Stats.Money);
    EXPECT_EQ(799, Att.Stats.Acres);
    EXPECT_EQ(201, Def.Stats.Acres);
    EXPECT_EQ("|0C" + TS + " |03Bob Roe resisted Ann Lee!\n", Texts(c, TLineFile::News));
  }
}

TEST_F(CombatTest, APoorDefenderIsExecuted) {
  Att.Stats.Soldiers = 10, Def.Stats.Soldiers = 1;
  Att.Stats.Nobles = 1, Def.Stats.Nobles = 1;
  Def.Stats.Acres = 3000, Def.Stats.Money = 1499;
  Att.Stats.Money = 100;
  Draws.Expect({{2, 0}, {2, 0}, {50, 0}, {75, 0}, {301, 0}});  // 300 beats the floor 200
  TRaidContext c = Context();
  ASSERT_TRUE(DoFight1(Call(), c));
  const std::string out = Output();
  EXPECT_TRUE(c.Executed);
  EXPECT_NE(std::string::npos, out.find("|02You Won!  Your armies have executed Bob Roe!\r\n"
                                        "|02You take 3000 acres of land and 1499 dollars!\r\n"));
  EXPECT_EQ(std::string::npos, out.find("Bob Roe lost"));
  EXPECT_EQ(3000, Att.Stats.Acres);
  EXPECT_EQ(1599, Att.Stats.Money);
  EXPECT_EQ(0, Att.Stats.FightsWon);
  EXPECT_EQ("|0C" + TS + " |03Ann Lee executed Bob Roe.\n", Texts(c, TLineFile::News));
  EXPECT_EQ("|0C" + TS + " |03Bob Roe was executed by Ann Lee.\n", Texts(c, TLineFile::Deaths));
  EXPECT_EQ("", Texts(c, TLineFile::Feed));
}

TEST_F(CombatTest, HugeStrengthsKeepTheSpreadInRange) {
  Att.Stats.Soldiers = 10;
  Att.Stats.Nobles = 1;
  Def.Stats.Soldiers = INT64_MAX;
  Def.Stats.Nobles = 1000;
  Def.Stats.Money = 5000;
  // A spread far beyond 999 is held at 999. Ten rounds (the attacker's
  // army): rounds 3, 6 and 9 are ties on luck, the rest the defender's.
  ZeroDraws();
  TRaidContext c = Context();
  c.AttackerArmyStarved = INT64_MAX;
  ASSERT_TRUE(DoFight1(Call(), c));
  EXPECT_EQ(3, Att.Stats.Soldiers);
}
