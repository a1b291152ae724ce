/*
 * Checks ResolveArmyBattle as a function of two records, two names, a stamp and a draw source,
 * with no terminal. It then plays the same seeded draws through the terminal battle DoFight1 and
 * shows that both paths give the same screen, figures, execution flag and lines. Scripted draws
 * fix short battles, and a seeded mt19937_64 source drives longer ones reproducibly.
 */
#include "combat/army_rules.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>

#include "combat/army.h"
#include "combat/combat_fixture.h"
#include "combat/show_outcome.h"
#include "rules/player.h"
#include "support/scripted_draw.h"

namespace {

// The same seeded sequence of draws for every caller that asks for one.
TRandomSource Seeded(uint64_t ASeed) {
  // The generator sits in a shared_ptr, so every copy of the returned source advances one
  // sequence. Each value is taken modulo n, giving 0 to n-1, so n must be positive.
  auto gen = std::make_shared<std::mt19937_64>(ASeed);
  return [gen](int64_t n) { return static_cast<int64_t>((*gen)() % static_cast<uint64_t>(n)); };
}

// Ends each line with CR LF, the form in which the terminal's output is compared against it.
std::string Joined(const TShownLines& ALines) {
  std::string out;
  for (const std::string& line : ALines) out += line + "\r\n";
  return out;
}

const std::string kStamp = "Mar 14  3:09 PM";

}  // namespace

// No terminal: two records and a script in, the outcome out.
TEST(ArmyBattleRules, TwoRecordsAndAScriptGiveTheOutcome) {
  TVarkandPlayer att, def;
  att.Stats.Soldiers = 10, def.Stats.Soldiers = 1;
  att.Stats.Nobles = 1, def.Stats.Nobles = 2;
  att.Stats.Diplomats = 2, def.Stats.Diplomats = 1;
  def.Stats.Acres = 3000, def.Stats.Money = 2505;
  const std::string attName = "Ann Lee", defName = "Bob Roe";
  // Round 1 compares the armies; the defender's one soldier falls. Land: a
  // tenth is 300, below the floor 450, so a second draw gives 260.
  TScript script({{2, 0}, {2, 0}, {50, 0}, {75, 0}, {301, 250}, {301, 60}});
  const TCombatOutcome o =
      ResolveArmyBattle({att, def, attName, defName, kStamp}, 0, script.Draw());
  EXPECT_TRUE(script.AllUsed());
  EXPECT_TRUE(o.Fought);
  EXPECT_FALSE(o.Executed);
  EXPECT_EQ(
      "\r\n|02--- Attack with Army ---|07\r\n\r\n"
      "|02   |03+ |05= |02Enemy Soldiers Killed       |06- |05= |02Your Soldiers Killed\r\n"
      "|02   |03* |05= |02Enemy Nobles Killed         |06X |05= |02Your Nobles Killed\r\n\r\n"
      "|07|03+|07\r\n\r\n"
      "|02Your attack is victorious!|07\r\n"
      "|07You took 260 acres from Bob Roe.\r\n"
      "|07Your Diplomats negotiates $501 for war reparation.\r\n\r\n"
      "|07You lost 0 soldiers.\r\n"
      "|03Bob Roe lost 1 soldier.|07\r\n",
      Joined(o.Shown));
  EXPECT_EQ(260, o.Attacker.Acres);
  EXPECT_EQ(2740, o.Defender.Acres);
  EXPECT_EQ(501, o.Attacker.Money);
  EXPECT_EQ(2004, o.Defender.Money);
  EXPECT_EQ(10, o.Attacker.Soldiers);
  EXPECT_EQ(0, o.Defender.Soldiers);
  EXPECT_EQ(1, o.Attacker.FightsWon);
  EXPECT_EQ(1, o.Defender.FightsLost);
  // The defender's feed line comes first and the news line last. The two lines between them are
  // not checked here.
  ASSERT_EQ(4u, o.Lines.size());
  EXPECT_EQ(TLineFile::Feed, o.Lines[0].File);
  EXPECT_EQ("|02" + kStamp + " |06Ann Lee attacked you, killing 1 soldier and defeating you!",
            o.Lines[0].Text);
  EXPECT_EQ(TLineFile::News, o.Lines[3].File);
  EXPECT_EQ("|0C" + kStamp + " |03Ann Lee defeated Bob Roe!", o.Lines[3].Text);
  // The records handed in are not touched.
  EXPECT_EQ(0, att.Stats.Acres);
  EXPECT_EQ(1, def.Stats.Soldiers);
}

TEST(ArmyBattleRules, NoSoldiersDrawNothingAndChangeNothing) {
  TVarkandPlayer att, def;
  def.Stats.Soldiers = 5;
  const std::string attName = "Ann Lee", defName = "Bob Roe";
  // No draws are scripted, so the refusal must come before the rules draw anything.
  TScript script({});
  const TCombatOutcome o =
      ResolveArmyBattle({att, def, attName, defName, kStamp}, 0, script.Draw());
  EXPECT_FALSE(o.Fought);
  EXPECT_EQ("|0CYou have no soldiers to attack with!|07", o.Shown.back());
  EXPECT_TRUE(o.Lines.empty());
  // Comparing the whole stats lines checks every figure of the defender at once.
  EXPECT_EQ(BuildStatsLine(def.Stats), BuildStatsLine(o.Defender));
}

// The screen shows what the rules give for the same draws: a victory, a
// defeat and an execution, over battles of many rounds.
TEST_F(CombatTest, TheBattleScreenShowsTheRulesOutcome) {
  struct {
    int64_t attSoldiers, attNobles, defSoldiers, defNobles, defMoney, defLuck;
    const char* shown;  // a line the case must show
  } cases[] = {
      {900, 2, 300, 1, 90000, 0, "|02Your attack is victorious!|07"},
      {300, 50, 900, 40, 90000, 60, "|0CYour attack is a failure!"},
      {500, 5, 60, 3, 1000, 0, "|02You Won!  Your armies have executed Bob Roe!"},
  };
  uint64_t seed = 7;
  for (const auto& k : cases) {
    // The stats are reset so that no figure leaks from the previous case.
    Att.Stats = {};
    Def.Stats = {};
    Att.Stats.Soldiers = k.attSoldiers, Att.Stats.Nobles = k.attNobles;
    Def.Stats.Soldiers = k.defSoldiers, Def.Stats.Nobles = k.defNobles;
    Att.Stats.Acres = Def.Stats.Acres = 20000;
    Att.Stats.Money = 50000, Def.Stats.Money = k.defMoney;
    Att.Stats.Diplomats = 1, Def.Stats.Luck = k.defLuck;
    TRaidContext c = Context();
    c.AttackerArmyStarved = 40;
    // The rules get their own source seeded like the terminal run's, so both paths see the same
    // sequence of draws.
    const TCombatOutcome o =
        ResolveArmyBattle(SidesOf(c, TS), c.AttackerArmyStarved, TDraw(Seeded(seed)));

    // seed++ hands the current seed to the terminal run and moves on to the next case's seed.
    SetRandomSource(Seeded(seed++));
    // DoFight1 plays into Att, Def and c, and each of them is then compared with the rules'
    // outcome.
    ASSERT_EQ(o.Fought, DoFight1(Call(), c));
    EXPECT_NE(std::string::npos, Joined(o.Shown).find(k.shown)) << Joined(o.Shown);
    EXPECT_EQ(Joined(o.Shown), Output());
    EXPECT_EQ(BuildStatsLine(o.Attacker), BuildStatsLine(Att.Stats));
    EXPECT_EQ(BuildStatsLine(o.Defender), BuildStatsLine(Def.Stats));
    EXPECT_EQ(o.Executed, c.Executed);
    ASSERT_EQ(o.Lines.size(), c.Lines.size());
    for (size_t i = 0; i < o.Lines.size(); ++i) {
      EXPECT_EQ(o.Lines[i].File, c.Lines[i].File);
      EXPECT_EQ(o.Lines[i].Text, c.Lines[i].Text);
    }
  }
}
