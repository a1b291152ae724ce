/*
 * Drives the harvest phase through the year fixture and checks its text, figures and draws.
 * ComputeHarvest's yield is checked alone with scripted draws. RunHarvest adds the yield to the
 * grain, returns false on a revolt, and can be replaced by a curse. DoFeedPhase, DoFeedPeople and
 * DoFeedArmy read typed keys and record starvation in the year state, which DoPopulation then
 * reports. Each test sets stats through S(), configuration through C() and year state through Y,
 * queues draws with Draws.Expect and keys with Io.Type, then checks the text in order with
 * TextInOrder.
 */
#include "year/harvest.h"
#include "year/harvest_rules.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "rules/curse.h"
#include "year/text_in_order.h"
#include "year/year_fixture.h"
#include "year/yearutil.h"

namespace {

using HarvestTest = YearPhaseTest;

TEST_F(HarvestTest, ComputeHarvest) {
  struct Case {
    const char* Name;
    int64_t Acres, Mills, Serfs;
    int32_t Weather;
    TDraws Draws;
    int64_t Yield;
  };
  // Worked from the first row: 1,000 acres, plus 2 mills × 1,000 × 20 / 100 = 400, plus 2,000
  // serfs × weather 5 = 10,000, make 11,400, and the least help of 100 brings it to 11,500. The
  // "most" row draws 700 instead of 0 and gains 700 more. Rows listing {} must make no draw at
  // all.
  const std::vector<Case> cases = {
      // 1,000 + 2 x 1,000 x 20 / 100 + 2,000 x 5, below the 40,000 the serfs need.
      {"small realm gets help, least", 1000, 2, 2000, 5, {{701, 0}}, 11500},
      {"small realm gets help, most", 1000, 2, 2000, 5, {{701, 700}}, 12200},
      {"6,000 acres get no help", 6000, 0, 2000, 2, {}, 10000},
      {"mills and serfs are capped", 20000, 100, 3000, 10, {}, 20000 + 100000 + 25000},
      {"80,001 acres lose 40 percent", 80001, 0, 0, 5, {}, 48000},
      {"a negative yield becomes 0", 1000, -100, 0, 5, {{701, 0}}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TVarkandPlayer p;
    p.Stats.Acres = c.Acres;
    p.Stats.Mills = c.Mills;
    p.Stats.Serfs = c.Serfs;
    Draws.Expect(c.Draws);
    // Call().Draw is the fixture's scripted draw source, and VerifyAllUsed then fails if a queued
    // draw was left untaken.
    EXPECT_EQ(c.Yield, ComputeHarvest(p.Stats, C(), c.Weather, Call().Draw));
    Draws.VerifyAllUsed();
  }
}

// The 11,500 yield of the first ComputeHarvest row lands on 100 bushels already held, giving
// 11,600, and RunHarvest returns true because no revolt occurs.
TEST_F(HarvestTest, HarvestAddsTheYield) {
  S().Acres = 1000;
  S().Mills = 2;
  S().Serfs = 2000;
  S().Bushels = 100;
  Y.Weather = 5;
  Draws.Expect({{701, 0}});
  EXPECT_TRUE(RunHarvest(Call(), P, Y));
  std::string out = Output();
  EXPECT_TRUE(TextInOrder(out, {NL + "|0AThis year's harvest was |0F11500|0A bushels.|07" + NL +
                                "|0DYou now have |0F11600|0D bushels of grain.|07" + NL}));
  EXPECT_EQ(std::string::npos, out.find("revolts"));
  EXPECT_EQ(11600, S().Bushels);
}

// 1,000 serfs, no acres, weather 2: the yield is 2,000 plus the help of 100.
class RevoltTest : public HarvestTest {
 protected:
  // The 51 soldiers and 7 of each building give the revolt something to starve and halve.
  void SetUp() override {
    HarvestTest::SetUp();
    S().Serfs = 1000;
    S().Soldiers = 51;
    S().Mills = 7;
    S().Markets = 7;
    Y.Weather = 2;
  }
};

TEST_F(RevoltTest, NoGrainAfterTheHarvestRevolts) {
  // -2,100 plus the 2,100 yield is exactly 0, which counts as too little grain: RunHarvest returns
  // false, mills and markets drop from 7 to 3, and the year records 300 people and 25 soldiers
  // starved.
  S().Bushels = -2100;
  Draws.Expect({{701, 0}});
  EXPECT_FALSE(RunHarvest(Call(), P, Y));
  EXPECT_TRUE(
      TextInOrder(Output(), {"|0DYou now have |0F0|0D bushels of grain.|07" + NL + NL +
                             "|0CYou don't have enough grain to feed your serfs and "
                             "army!|07" +
                             NL + "|0CYour starving varkand revolts!|07" + NL +
                             "|0CHalf of your Mills and Markets have been destroyed!|07" + NL}));
  EXPECT_EQ(3, S().Mills);
  EXPECT_EQ(3, S().Markets);
  EXPECT_EQ(300, Y.PeopleStarved);
  EXPECT_EQ(25, Y.ArmyStarved);
}

TEST_F(RevoltTest, OneBushelFeedsWhatItCanThenTheArmyStarves) {
  // One bushel more than the revolt case leaves 1 bushel after the harvest, so there is no revolt
  // and the mills stay at 7.
  S().Bushels = -2099;
  Draws.Expect({{701, 0}});
  EXPECT_TRUE(RunHarvest(Call(), P, Y));
  EXPECT_EQ(7, S().Mills);
  Output();

  // Return takes the suggested 1 bushel and y confirms the warning that this is less than the
  // 20,000 that 1,000 serfs require.
  Io.Type("\ry");
  DoFeedPeople(Call(), P, Y);
  EXPECT_TRUE(TextInOrder(Output(), {"|0EYour people require |0F20000|0E bushels.|07" + NL,
                                     "|07You now have |0F1|07 bushels of grain.|07" + NL,
                                     "|0DGive them how much |07(|0EReturn|07=|0F1|07)|0D: |0F",
                                     "|0CThat is less than they require.|07" + NL,
                                     "|0CAre you sure? |0C(|0Ay|0C/|0AN|0C)|07: Y" + NL}));
  EXPECT_EQ(999, Y.PeopleStarved);  // (20,000 - 1) div 20
  EXPECT_EQ(0, S().Bushels);

  // With no grain left the army's 1,530, 51 soldiers at 30 each, cannot be met; no confirmation is
  // asked and all 51 soldiers starve.
  Io.Type("\r");
  DoFeedArmy(Call(), P, Y);
  std::string out = Output();
  EXPECT_TRUE(
      TextInOrder(out, {"|0EYour army requires |0F1530|0E bushels.|07" + NL,
                        "|0CThat is less than they require.|07" + NL +
                            "|08(No bushels available -- starvation is unavoidable.)|07" + NL}));
  EXPECT_EQ(std::string::npos, out.find("Are you sure"));
  EXPECT_EQ(51, Y.ArmyStarved);
}

// DoFeedPhase takes the bushels by reference, deducts what is given and returns how many units
// starve; each case types its keys and checks the dialogue text in order.
TEST_F(HarvestTest, FeedingDialogue) {
  struct Case {
    const char* Name;
    int64_t Units;
    int32_t Feed;
    int64_t Bushels;
    std::string Keys;
    int64_t Starved, BushelsAfter;
    std::vector<std::string> Shown;
  };
  const std::string ask = "|0DGive them how much |07(|0EReturn|07=|0F";
  const std::string less = "|0CThat is less than they require.|07" + NL;
  const std::string sure = "|0CAre you sure? |0C(|0Ay|0C/|0AN|0C)|07: ";
  const std::string needs = "|0EYour people require |0F20000|0E bushels.|07" + NL;
  // Declining the warning: 10,000 is typed, Return answers no at the question, and the next Return
  // takes the default 20,000, leaving 10,000 of 30,000. Asking for 40,000 is refused for lack of
  // grain, and the same default follows. A surplus of 25,000 is taken without a warning and leaves
  // 5,000.
  const std::vector<Case> cases = {
      {"Return feeds the requirement",
       1000,
       20,
       30000,
       "\r",
       0,
       10000,
       {needs, "|07You now have |0F30000|07 bushels of grain.|07" + NL, ask + "20000|07)|0D: |0F"}},
      {"a little less starves nobody but warns",
       1000,
       20,
       30000,
       "19990\ry",
       0,
       10010,
       {needs, NL + less + sure + "Y" + NL}},
      {"declining the warning asks again",
       1000,
       20,
       30000,
       "10000\r\r\r",
       0,
       10000,
       {needs, less + sure, needs, ask + "20000"}},
      {"more than is held asks again",
       1000,
       20,
       30000,
       "40000\r\r",
       0,
       10000,
       {needs, "|0CYou only have |0F30000|0C bushels of grain!|07" + NL, needs}},
      {"nothing given starves all", 1000, 20, 30000, "0\ry", 1000, 30000, {less + sure + "Y"}},
      {"a surplus is eaten", 1000, 20, 30000, "25000\r", 0, 5000, {needs}},
      {"short of grain, the default is all there is", 1000, 20, 1, "\ry", 999, 0, {ask + "1|07)"}},
      {"no grain: starvation without a question",
       10,
       30,
       0,
       "\r",
       10,
       0,
       {"|0EYour people require |0F300|0E bushels.|07", ask + "0|07)",
        less + "|08(No bushels available -- starvation is unavoidable.)|07" + NL}},
      {"a feed of 0 needs nothing",
       1000,
       0,
       500,
       "\r",
       0,
       500,
       {"|0EYour people require |0F0|0E bushels.|07", ask + "0|07)"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    S().Bushels = c.Bushels;
    Io.Type(c.Keys);
    EXPECT_EQ(c.Starved, DoFeedPhase(Call(), S().Bushels, c.Units, c.Feed, "people", "require"));
    EXPECT_EQ(c.BushelsAfter, S().Bushels);
    // Empty input shows that the dialogue read every key the case typed.
    EXPECT_TRUE(Io.Input.empty());
    EXPECT_TRUE(TextInOrder(Output(), c.Shown));
  }
}

// With SFEED or AFEED at 0 a group eats nothing and nobody of it starves.
TEST_F(HarvestTest, ZeroFeedConfiguration) {
  C().SFeed = 0;
  C().AFeed = 0;
  S().Serfs = 1000;
  S().Soldiers = 100;
  S().Bushels = 50;
  Io.Type("\r\r");
  DoFeedPeople(Call(), P, Y);
  DoFeedArmy(Call(), P, Y);
  EXPECT_EQ(0, Y.PeopleStarved);
  EXPECT_EQ(0, Y.ArmyStarved);
  EXPECT_EQ(50, S().Bushels);
  EXPECT_TRUE(TextInOrder(Output(), {"|0EYour people require |0F0|0E bushels.|07",
                                     "|0EYour army requires |0F0|0E bushels.|07"}));
  // No serf needs grain, so a small realm gets no help either.
  TVarkandPlayer p;
  p.Stats.Acres = 100;
  p.Stats.Serfs = 10;
  // No draw is queued because with SFeed at 0 no help is drawn; the yield is only 100 for the
  // acres plus 10 serfs at weather 5.
  Draws.Expect({});
  EXPECT_EQ(100 + 10 * 5, ComputeHarvest(p.Stats, C(), 5, Call().Draw));
}

TEST_F(HarvestTest, Population) {
  struct Case {
    const char* Name;
    int64_t Serfs, Acres, Tax, Soldiers, PeopleStarved, ArmyStarved;
    TDraws Draws;
    int64_t SerfsAfter, SoldiersAfter;
    std::vector<std::string> Shown;
  };
  const std::string pre = "     |07";
  const std::vector<Case> cases = {
      // Deaths 2% of 2,000; immigration (1 x 10,000) div 2,000 + 30 - 20 = 15, x1.3, x2;
      // births 3% + 10. A negative starvation count reads as 0.
      {"no starvation",
       2000,
       10000,
       10,
       0,
       -5,
       0,
       {{3, 1}, {3, 0}, {3, 2}},
       2068,
       0,
       {NL + "|0A     -> |0EPopulation Report|0A <-|07" + NL + NL + pre +
            "      0|0D people starved.|07" + NL + pre + "     70|0D babies were born.|07" + NL +
            pre + "     40|0D people died naturally.|07" + NL + pre +
            "     38|0D people immigrated.|07" + NL,
        NL + "|0EYour population Gained |0F68|0E people.|07" + NL +
            "|0DYour new population is |0F2068|0D.|07" + NL}},
      // No serfs: no immigration draw; (30 - 20) x 1.3 x 2 = 26, plus 40 to 75.
      {"no serfs",
       0,
       500,
       10,
       0,
       0,
       0,
       {{3, 0}, {36, 0}, {3, 0}},
       76,
       0,
       {pre + "     10|0D babies were born.|07", pre + "     66|0D people immigrated.|07",
        "Gained |0F76|0E people."}},
      // Immigration of 1,000 is cut to 300..1,000; one soldier starved.
      {"immigration capped, population lost",
       1000,
       970000,
       0,
       5,
       600,
       1,
       {{3, 0}, {3, 0}, {701, 0}, {3, 0}},
       710,
       4,
       {pre + "      1|0D soldier starved.|07" + NL + pre + "    600|0D people starved.|07",
        pre + "    300|0D people immigrated.|07",
        NL + "|0EYour population Lost |0F290|0E people.|07" + NL +
            "|0DYour new population is |0F710|0D.|07"}},
      // Some starvation: no x1.3 but still x2, (30 - 10) x 2 + 40 = 80 immigrants;
      // 10 born + 80 immigrated - 90 starved: no change. More soldiers starved than there were.
      {"no change, soldiers plural",
       0,
       0,
       5,
       1,
       90,
       2,
       {{3, 0}, {36, 0}, {3, 2}},
       0,
       0,
       {pre + "      2|0D soldiers starved.|07", pre + "     80|0D people immigrated.|07",
        "|0EYour population Gained |0F0|0E people.|07"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // The player is reset each round so that the previous case's figures do not feed into this
    // one.
    P = TVarkandPlayer{};
    S().Serfs = c.Serfs;
    S().Acres = c.Acres;
    S().TaxRate = c.Tax;
    S().Soldiers = c.Soldiers;
    Y.PeopleStarved = c.PeopleStarved;
    Y.ArmyStarved = c.ArmyStarved;
    Draws.Expect(c.Draws);
    DoPopulation(Call(), P, Y);
    std::string out = Output();
    EXPECT_TRUE(TextInOrder(out, c.Shown));
    // When no soldier starved, the report must not mention soldiers at all, singular or plural.
    if (c.ArmyStarved <= 0) {
      EXPECT_EQ(std::string::npos, out.find("soldier"));
    }
    EXPECT_EQ(c.SerfsAfter, S().Serfs);
    EXPECT_EQ(c.SoldiersAfter, S().Soldiers);
    Draws.VerifyAllUsed();
  }
}

TEST_F(HarvestTest, HarvestCurseReplacesTheYieldAndWearsOff) {
  // A curse count of 12 with Curse[1] named Blight replaces the yield with 2,300, the grain 100
  // serfs and 10 soldiers eat. The first harvest steps the count to 11, and the second lifts the
  // curse and sets the count to 0.
  S().Curses = 12;
  C().Curse[1] = "Blight";
  S().Acres = 10000;
  S().Serfs = 100;
  S().Soldiers = 10;
  Y.Weather = 5;
  EXPECT_TRUE(RunHarvest(Call(), P, Y));
  EXPECT_TRUE(TextInOrder(Output(), {NL + "|0CThe harvest is low due to the Blight.|07" + NL,
                                     "|0AThis year's harvest was |0F2300|0A bushels.|07"}));
  EXPECT_EQ(11, S().Curses);
  EXPECT_TRUE(RunHarvest(Call(), P, Y));
  EXPECT_TRUE(TextInOrder(Output(), {NL + "|0BThe Blight has been lifted.|07" + NL}));
  EXPECT_EQ(0, S().Curses);
}

TEST_F(HarvestTest, SicknessCurseKillsSerfs) {
  S().Curses = 21;
  C().Curse[2] = "Plague";
  S().Serfs = 2000;
  S().Acres = 10000;
  S().TaxRate = 10;
  // The population grows to 2,068 (see Population), then 5% + 5 die of the sickness.
  Draws.Expect({{3, 1}, {3, 0}, {3, 2}, {16, 0}});
  DoPopulation(Call(), P, Y);
  EXPECT_TRUE(TextInOrder(Output(), {"     |07    108|06 people died from Plague.|07" + NL,
                                     NL + "|0BThe Plague has been lifted.|07" + NL,
                                     "|0EYour population Lost |0F40|0E people.|07" + NL +
                                         "|0DYour new population is |0F1960|0D.|07"}));
  EXPECT_EQ(0, S().Curses);
}

TEST_F(HarvestTest, DivisionGuards) {
  // DivOrZero returns 0 for a zero divisor and gives INT64_MIN back for INT64_MIN / -1 instead of
  // trapping; otherwise it truncates toward zero, so 7 / -2 is -3.
  EXPECT_EQ(0, DivOrZero(5, 0));
  EXPECT_EQ(INT64_MIN, DivOrZero(INT64_MIN, -1));
  EXPECT_EQ(-3, DivOrZero(7, -2));
  // A required amount that wraps to the lowest value, fed per -1: no trap.
  S().Bushels = -1;
  Io.Type("\r");
  DoFeedPhase(Call(), S().Bushels, INT64_MIN + 1, -1, "people", "require");
  EXPECT_EQ(0, S().Bushels);
}

// Any 64-bit values in the record and odd feeds in the configuration: a whole
// harvest, feeding and population run without a crash.
TEST_F(HarvestTest, ExtremeValuesDoNotCrash) {
  const int64_t values[] = {INT64_MIN, INT64_MIN + 1, -1, 0, 1, INT64_MAX};
  const int32_t feeds[] = {INT32_MIN, -1, 0, 1, INT32_MAX};
  for (int64_t v : values) {
    for (int32_t feed : feeds) {
      P = TVarkandPlayer{};
      C().SFeed = feed;
      C().AFeed = feed;
      C().HarvPerAcre = feed;
      TVarkandStats& s = S();
      // One value fills every figure at once, so each pairing of value and feed is tried with all
      // figures alike.
      s.Acres = s.Serfs = s.Bushels = s.Soldiers = s.Mills = s.Markets = s.TaxRate = v;
      Y.Weather = 10;
      // Input left from an earlier round is cleared so that this round's keys line up with its
      // prompts.
      Io.Input.clear();
      // Return then y, three times over, covers the feeding prompts and their warnings.
      Io.Type("\ry\ry\ry");
      // Feeding runs only after a harvest that returns true, the same result RevoltTest shows is
      // false after a revolt.
      if (RunHarvest(Call(), P, Y)) {
        DoFeedPeople(Call(), P, Y);
        DoFeedArmy(Call(), P, Y);
      }
      DoPopulation(Call(), P, Y);
      // Whatever the start, the population step must leave serfs and soldiers at 0 or more.
      EXPECT_GE(S().Serfs, 0);
      EXPECT_GE(S().Soldiers, 0);
      Output();
    }
  }
}

}  // namespace
