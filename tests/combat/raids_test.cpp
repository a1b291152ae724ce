/*
 * Exercises the raid, spy and joust actions against the combat fixture's attacker and defender.
 * Each action takes a TRaidContext from Context(), changes both sides' stats, and adds its feed
 * and news lines to the context's Lines. Its random numbers come from the scripted Draws queue.
 * Draws.Expect lists, in order, each range and result the action must ask for, and VerifyAllUsed
 * shows that none was left over. The tables therefore fix both the results and the draws each
 * action makes.
 */
#include "combat/raids.h"

#include <gtest/gtest.h>

#include <functional>

#include "combat/combat_fixture.h"
#include "combat/spy.h"

TEST_F(CombatTest, RaidsTakeTheirShareOrCostSoldiers) {
  // In these rows a first draw of 19 out of 20 brings a success and 0 a failure. A share that
  // rounds down to 0 is raised to 1, as 4 dollars split by five and 31 percent of 3 mills show.
  struct {
    const char* what;
    void (*raid)(TCall&, TRaidContext&);
    std::function<void(TVarkandStats& A, TVarkandStats& D)> setup;
    TDraws draws;
    // Points to the stats member the raid moves, so one loop can check that asset on both sides.
    int64_t TVarkandStats::*asset;
    int64_t attAsset, defAsset, attSoldiers;
    std::string shown;
  } cases[] = {
      {"a fifth of 4 dollars is raised to 1",
       Raid_Palace,
       [](TVarkandStats&, TVarkandStats& D) { D.Money = 4; },
       {{20, 19}, {30, 0}},
       &TVarkandStats::Money,
       1,
       3,
       0,
       "|02You raid Bob Roe's palace for |0F1|02 dollars.|07"},
      {"31 percent of 3 mills is raised to 1",
       Raid_Mills,
       [](TVarkandStats&, TVarkandStats& D) { D.Mills = 3; },
       {{20, 19}, {30, 0}},
       &TVarkandStats::Mills,
       1,
       2,
       0,
       "You take over |0F1|02 mill.|07"},
      {"31 of 100 mills",
       Raid_Mills,
       [](TVarkandStats&, TVarkandStats& D) { D.Mills = 100; },
       {{20, 19}, {30, 0}},
       &TVarkandStats::Mills,
       31,
       69,
       0,
       "|0F31|02 mills.|07"},
      {"26 of 100 shipyards",
       Raid_Shipyards,
       [](TVarkandStats&, TVarkandStats& D) { D.Shipyards = 100; },
       {{20, 19}, {30, 0}},
       &TVarkandStats::Shipyards,
       26,
       74,
       0,
       "|0F26|02 shipyards.|07"},
      {"a failed mills raid by 60 costs 1200",
       Raid_Mills,
       [](TVarkandStats& A, TVarkandStats& D) {
         A.Soldiers = 10000;  // 1001, and a tenth more for fewer mills
         D.Soldiers = 11600;  // 1161
         // Against 1161, the attacker's 1101 falls 60 short; losing 1200 takes 10000 down to 8800.
         D.Mills = 5;
       },
       {{20, 0}, {30, 0}},
       &TVarkandStats::Mills,
       0,
       5,
       8800,
       "|02Your raid fails with the death of |0F1200|02 soldiers.|07"},
      {"at most 22 percent of the army",
       Raid_Mills,
       [](TVarkandStats& A, TVarkandStats& D) {
         A.Soldiers = 5000;  // 551
         D.Soldiers = 6100;  // 611
         // 551 against 611 is again 60 short, but the loss is held to 22 percent of 5000, which is
         // 1100, leaving 3900.
         D.Mills = 5;
       },
       {{20, 0}, {30, 0}},
       &TVarkandStats::Mills,
       0,
       5,
       3900,
       "death of |0F1100|02 soldiers"},
      {"without an army a failure still costs 1",
       Raid_Markets,
       [](TVarkandStats&, TVarkandStats& D) {
         // The attacker has no soldiers, yet the failure still takes one, leaving -1.
         D.Soldiers = 600;
         D.Markets = 5;
       },
       {{20, 0}, {30, 0}},
       &TVarkandStats::Markets,
       0,
       5,
       -1,
       "death of |0F1|02 soldier.|07"},
      {"nothing to take",
       Raid_Shipyards,
       [](TVarkandStats&, TVarkandStats&) {},
       {},
       &TVarkandStats::Shipyards,
       0,
       0,
       0,
       "|06Bob Roe does not have any Shipyards!|07"},
      {"palace damaged",
       Raid_DestroyPalace,
       [](TVarkandStats& A, TVarkandStats& D) {
         // The two palace rows differ only in their draws. 10 out of 100 takes the palace from 10
         // to 9, while 9 fails; the soldiers lost are 8 and 12 of the 100.
         A.Soldiers = 100;
         D.Palace = 10;
       },
       {{100, 10}, {8, 3}},
       &TVarkandStats::Palace,
       0,
       9,
       92,
       "|07You destroy 10% of their palace!|02\r\n|028 soldiers were killed in this raid!|07"},
      {"palace raid failed",
       Raid_DestroyPalace,
       [](TVarkandStats& A, TVarkandStats& D) {
         A.Soldiers = 100;
         D.Palace = 10;
       },
       {{100, 9}, {9, 0}},
       &TVarkandStats::Palace,
       0,
       10,
       88,
       "|07Your attempt failed!|02\r\n|0212 soldiers were killed in this raid!|07"},
  };
  for (const auto& k : cases) {
    // Both sides are zeroed before each row, so no asset or soldier count carries over from the
    // row before.
    Att.Stats = {};
    Def.Stats = {};
    k.setup(Att.Stats, Def.Stats);
    // No draws are queued for the row with nothing to take, so any draw there would fail the
    // check.
    Draws.Expect(k.draws);
    TRaidContext c = Context();
    k.raid(Call(), c);
    Draws.VerifyAllUsed();
    EXPECT_EQ(k.attAsset, Att.Stats.*k.asset) << k.what;
    EXPECT_EQ(k.defAsset, Def.Stats.*k.asset) << k.what;
    EXPECT_EQ(k.attSoldiers, Att.Stats.Soldiers) << k.what;
    EXPECT_NE(std::string::npos, Output().find(k.shown)) << k.what;
  }
}

// A raid adds the defender's feed line before the news line; Texts joins one file's lines, ending
// each with a newline.
TEST_F(CombatTest, RaidLinesGoToTheFeedThenTheNews) {
  Def.Stats.Mills = 100;
  Draws.Expect({{20, 19}, {30, 0}});
  TRaidContext c = Context();
  Raid_Mills(Call(), c);
  ASSERT_EQ(2u, c.Lines.size());
  EXPECT_EQ("|07" + TS + " |06Ann Lee raided your Varkand and took over 31 mills!",
            c.Lines[0].Text);
  EXPECT_EQ("|02" + TS + " |06Ann Lee raided Bob Roe's varkand for 31 mills.", c.Lines[1].Text);

  // Lines is cleared so the palace raid's lines are checked on their own.
  Def.Stats.Palace = 10;
  Att.Stats.Soldiers = 100;
  Draws.Expect({{100, 10}, {8, 0}});
  c.Lines.clear();
  Raid_DestroyPalace(Call(), c);
  EXPECT_EQ("|07" + TS + " |06Ann Lee raided your Palace!\n", Texts(c, TLineFile::Feed));
  EXPECT_EQ("|02" + TS + " |06Ann Lee destroyed 10% of Bob Roe's palace during a raid.\n",
            Texts(c, TLineFile::News));
}

TEST_F(CombatTest, RaidMenuCountsEveryRaidCommandButNotACancel) {
  TRaidContext c = Context();
  // An empty line and the out-of-range 7 both bring up the help line; q cancels, and a cancel does
  // not count as a raid.
  Io.Type("\r7q");
  EXPECT_FALSE(DoRaidSubMenu(Call(), c));
  EXPECT_NE(std::string::npos, Output().find("|07(Pick 1-5, ? for menu, Q to cancel.)|07\r\n"));
  Io.Type("2");  // no mills to take: still a raid
  EXPECT_TRUE(DoRaidSubMenu(Call(), c));
}

// Capture depends on the single draw out of 9 and on the figure asked for. Figure 2 is caught at 0
// but not at 1, and figure 5 at 2 but not at 3; figures 0, 1 and 6 get through at the rolls given.
TEST_F(CombatTest, SpyRiskGrowsWithTheFigure) {
  Def.Stats.Soldiers = 77;
  Def.LastPlay = "Mar 02 61";
  struct {
    std::string key;
    int64_t roll;
    bool caught;
    std::string info;
  } cases[] = {
      {"0", 0, false, "|0FLast Play Date\r\n|07Bob Roe's last play date was on Mar 02."},
      {"1", 0, false, "|07Bob Roe has 0 acres of land."},
      {"2", 0, true, ""},
      {"2", 1, false, "|07Bob Roe has 0 bushels of grain."},
      {"5", 2, true, ""},
      {"5", 3, false, "|0FSoldiers\r\n|07Bob Roe has 77 soldiers."},
      {"6", 3, false, "|07Bob Roe's palace is 00% complete."},
  };
  for (const auto& k : cases) {
    Draws.Expect({{9, k.roll}});
    Io.Type(k.key);
    const TVarkandPlayer before = Def;
    TRaidContext c = Context();
    DoSpyOnEnemy(Call(), c);
    const std::string out = Output();
    EXPECT_EQ(k.caught,
              out.find("|0CYou were caught.  |06Your spy was executed!|07") != std::string::npos)
        << k.key << k.roll;
    // A caught spy reveals nothing and adds the news line before the defender's feed line.
    if (k.caught) {
      EXPECT_EQ(std::string::npos, out.find("Bob Roe has"));
      EXPECT_EQ("|02" + TS + " |06Ann Lee was caught spying on Bob Roe!", c.Lines.at(0).Text);
      EXPECT_EQ("|02" + TS + " |03You killed a spy sent by Ann Lee.", c.Lines.at(1).Text);
    } else {
      EXPECT_NE(std::string::npos, out.find(k.info)) << k.key;
      EXPECT_TRUE(c.Lines.empty());
    }
    // Spying never changes the defender's soldiers.
    EXPECT_EQ(before.Stats.Soldiers, Def.Stats.Soldiers);
  }
}

TEST_F(CombatTest, JoustMovesOneNobleEitherWay) {
  Att.Stats.Nobles = 1;
  Def.Stats.Nobles = 4;
  TRaidContext c = Context();
  // With 4 nobles the defender is refused and DoJoust returns false; with 5 the joust is fought.
  EXPECT_FALSE(DoJoust(Call(), c));
  EXPECT_NE(std::string::npos,
            Output().find("|06The enemy does not have enough nobles to joust!|07"));

  Def.Stats.Nobles = 5;
  // A draw of 0 out of 2 wins the joust, and one noble moves from defender to attacker.
  Draws.Expect({{2, 0}});
  EXPECT_TRUE(DoJoust(Call(), c));
  EXPECT_EQ(2, Att.Stats.Nobles);
  EXPECT_EQ(4, Def.Stats.Nobles);
  EXPECT_EQ("|02" + TS + " |03Your Noble Lost, he swears loyalty to Ann Lee!\n",
            Texts(c, TLineFile::Feed));

  Def.Stats.Nobles = 5;
  Att.Stats.Nobles = 1;
  c.Lines.clear();
  // A draw of 1 loses the joust, and the attacker's only noble goes to the defender.
  Draws.Expect({{2, 1}});
  EXPECT_TRUE(DoJoust(Call(), c));
  EXPECT_EQ(0, Att.Stats.Nobles);
  EXPECT_EQ(6, Def.Stats.Nobles);
  EXPECT_NE(std::string::npos,
            Output().find("|07Your Noble, badly injured, swears loyalty to Bob Roe!|07"));
  EXPECT_EQ("|02" + TS + " |03Your Noble Won, the opponents noble swears loyalty to you!\n",
            Texts(c, TLineFile::Feed));
  EXPECT_EQ("|02" + TS + " |06Ann Lee jousted Bob Roe.\n", Texts(c, TLineFile::News));
}
