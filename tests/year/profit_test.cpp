/*
 * Tests the yearly profit and loss report. Each case sets a player's stats and scripts the random
 * draws DoProfitLoss must ask for. It then runs the report with a weather value and a combat flag,
 * and checks the money left and the report text. In each scripted pair the first number is the
 * range asked for and the second is the value returned. The report lists receivables, then
 * payables, each as a label plus a value right-justified to ten columns. It ends with a profit,
 * loss or even line and the new balance.
 */
#include "year/profit.h"

#include <array>
#include <cstdint>
#include <string>

#include "doorkit/ansi.h"
#include "doorkit/door.h"
#include "platform/random.h"
#include "year/year_fixture.h"
#include "year/yearutil.h"

namespace {

class ProfitTest : public YearPhaseTest {
 protected:
  // Player record handed to DoProfitLoss; tests write its Stats and read Money back after the run.
  TVarkandPlayer P;
};

// Builds one report row as the report prints it: the colour-coded label, the value padded to ten
// columns, then CR LF. For 150 this is the label, seven spaces and 150.
std::string Line(const std::string& label, int64_t value) {
  return label + RightJust(value, 10) + "\r\n";
}

// RightJust only pads on the left. A value wider than the width, such as INT64_MIN at 20
// characters, comes back whole. A width of 0 or below leaves just the digits.
TEST_F(ProfitTest, RightJustPadsButNeverCuts) {
  EXPECT_EQ("       150", RightJust(150, 10));
  EXPECT_EQ("      -150", RightJust(-150, 10));
  EXPECT_EQ("-9223372036854775808", RightJust(INT64_MIN, 10));
  EXPECT_EQ("7", RightJust(7, 0));
  EXPECT_EQ("7", RightJust(7, -5));
}

// With no buildings, serfs or nobles every receivable is 0. The only payable is soldiers' pay, 150
// for 100 soldiers, so money falls from 5000 to 4850. All four draws are still asked for, in this
// order of ranges.
TEST_F(ProfitTest, BareRealmPaysOnlyItsSoldiers) {
  P.Stats.Soldiers = 100;
  P.Stats.Money = 5000;
  Draws.Expect({{11, 7}, {76, 40}, {41, 30}, {176, 100}});
  DoProfitLoss(Call(), P, 5, false);
  EXPECT_EQ(4850, P.Stats.Money);
  std::string expected =
      AnsiClrScr() + "\r\n |07-> |03Profit & Loss Report|07 <-|07\r\n\r\n" +
      "  |06Receivables|07\r\n" + Line("    |07Markets        |02$|05", 0) +
      Line("    |07Mills          |02$|05", 0) + Line("    |07Foundries      |02$|05", 0) +
      Line("    |07Shipyards      |02$|05", 0) + Line("    |07Taxes          |02$|05", 0) +
      Line("  |06Total            |02$|03", 0) + "\r\n  |06Payables|07\r\n" +
      Line("    |07Soldiers Pay   |02$|05", 150) + Line("    |07Palace Rent    |02$|05", 0) +
      Line("    |07Noble Rewards  |02$|05", 0) + Line("    |07Diplomat Gifts |02$|05", 0) +
      Line("  |06Total            |02$|03", 150) +
      "\r\n|0CYour Investments lost |0F150|0C dollars.|07\r\n"
      "|03You now have |0F4850|03 dollars.|07\r\n";
  EXPECT_EQ(expected, Output());
}

// One scenario for the table-driven test: the stats, weather and combat flag given to
// DoProfitLoss, the draws it must ask for, and the rows the report must show.
struct TProfitCase {
  const char* name;
  TVarkandStats stats;
  int32_t weather;
  bool combat;
  // Each pair is a range DoProfitLoss must request and the value the scripted source returns for
  // it, in call order.
  std::vector<std::pair<int64_t, int64_t>> draws;
  // Markets, mills, foundries, shipyards, taxes, total.
  std::array<int64_t, 6> income;
  // Soldiers' pay, palace rent, noble rewards, diplomat gifts, total.
  std::array<int64_t, 5> expenses;
  // The report's last line before the balance line: profit, loss or neither.
  std::string result;
};

// Money is fixed at 1000 so the loop can compute the expected balance from the income and expense
// totals alone.
TVarkandStats Realm(int64_t markets, int64_t mills, int64_t foundries, int64_t shipyards,
                    int64_t acres, int64_t serfs, int64_t soldiers, int64_t palace, int64_t nobles,
                    int64_t diplomats, int64_t taxRate, int64_t fightsToday) {
  TVarkandStats s;
  s.Markets = markets;
  s.Mills = mills;
  s.Foundries = foundries;
  s.Shipyards = shipyards;
  s.Acres = acres;
  s.Serfs = serfs;
  s.Soldiers = soldiers;
  s.Palace = palace;
  s.Nobles = nobles;
  s.Diplomats = diplomats;
  s.TaxRate = taxRate;
  s.FightsToday = fightsToday;
  s.Money = 1000;
  return s;
}

TEST_F(ProfitTest, IncomeAndExpensesFollowTheDraws) {
  // In peace this realm pays 150 to its 100 soldiers. In battle that doubles to 300 and adds 100
  // for each of its 2 fights, giving the 500 in the battle row.
  const TVarkandStats town = Realm(10, 5, 3, 2, 5000, 1000, 100, 2, 4, 1, 10, 2);
  // Worked numbers: with weather 7 the market draw has range 9 and returns 3, worth 100 a market
  // as in the weather test, so 10 markets earn 1000. In the nobles case receivables are 100, so
  // rewards over 80 are cut to 50. Pay 150 plus 50 then exceeds 100, so rewards halve again to 25,
  // a loss of 75. At draw 0 a foundry earns 100, so 51 of them earn 51 × 100 × 60% = 3060.
  const TProfitCase cases[] = {
      {"peace",
       town,
       7,
       false,
       {{9, 3}, {76, 20}, {41, 10}, {176, 25}},
       {1000, 1125, 360, 420, 390, 3295},
       {150, 200, 60, 100, 510},
       "|02Your Investments profited |0F2785|02 dollars.|07"},
      // A battle cuts income and raises pay: doubled plus 100 per fight of the day.
      {"battle",
       town,
       7,
       true,
       {{9, 3}, {76, 20}, {41, 10}, {176, 25}},
       {900, 900, 324, 399, 352, 2875},
       {500, 200, 90, 150, 940},
       "|02Your Investments profited |0F1935|02 dollars.|07"},
      // Over 1,000 buildings: the market factor ignores the weather; mills
      // count 75,000 acres at most, 51 foundries and 31 shipyards earn 60%.
      {"large",
       Realm(1001, 10, 51, 31, 80000, 0, 0, 0, 0, 0, 0, 0),
       2,
       false,
       {{26, 0}, {76, 0}, {41, 0}, {176, 0}},
       {10010, 5750, 3060, 3738, 0, 22558},
       {0, 0, 0, 0, 0},
       "|02Your Investments profited |0F22558|02 dollars.|07"},
      // 50 foundries and 30 shipyards still earn in full.
      {"at the cut",
       Realm(0, 0, 50, 30, 5000, 0, 0, 0, 0, 0, 0, 0),
       5,
       false,
       {{11, 0}, {76, 0}, {41, 0}, {176, 0}},
       {0, 0, 5000, 6150, 0, 11150},
       {0, 0, 0, 0, 0},
       "|02Your Investments profited |0F11150|02 dollars.|07"},
      {"one past the cut",
       Realm(0, 0, 51, 31, 5000, 0, 0, 0, 0, 0, 0, 0),
       5,
       false,
       {{11, 0}, {76, 0}, {41, 0}, {176, 0}},
       {0, 0, 3060, 3813, 0, 6873},
       {0, 0, 0, 0, 0},
       "|02Your Investments profited |0F6873|02 dollars.|07"},
      // Noble rewards above 80% of receivables drop to half of them, and
      // are halved again when all expenses exceed the receivables.
      {"nobles",
       Realm(0, 0, 0, 0, 5000, 1000, 100, 0, 100, 0, 10, 0),
       5,
       false,
       {{11, 0}, {76, 0}, {41, 0}, {176, 0}},
       {0, 0, 0, 0, 100, 100},
       {150, 0, 25, 0, 175},
       "|0CYour Investments lost |0F75|0C dollars.|07"},
      {"even",
       Realm(0, 0, 0, 0, 5000, 0, 0, 0, 0, 0, 0, 0),
       10,
       false,
       {{6, 5}, {76, 75}, {41, 40}, {176, 175}},
       {0, 0, 0, 0, 0, 0},
       {0, 0, 0, 0, 0},
       "|02Your Investments did not make nor lose money!|07"},
  };
  // Every case reuses the fixture's player and draw script; SCOPED_TRACE names the case in any
  // failure.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    P.Stats = c.stats;
    Draws.Expect(c.draws);
    DoProfitLoss(Call(), P, c.weather, c.combat);
    // Fails if the run asked for fewer draws than the case scripted.
    Draws.VerifyAllUsed();
    const std::string out = Output();
    const char* const incomeLabels[] = {
        "    |07Markets        |02$|05", "    |07Mills          |02$|05",
        "    |07Foundries      |02$|05", "    |07Shipyards      |02$|05",
        "    |07Taxes          |02$|05", "  |06Total            |02$|03"};
    const char* const expenseLabels[] = {
        "    |07Soldiers Pay   |02$|05", "    |07Palace Rent    |02$|05",
        "    |07Noble Rewards  |02$|05", "    |07Diplomat Gifts |02$|05",
        "  |06Total            |02$|03"};
    // Splits the report at the Payables heading so each Total row is matched in its own section. A
    // receivable row that is missing gives npos, which is not below the split, so it fails too.
    const size_t payables = out.find("  |06Payables");
    for (size_t i = 0; i < c.income.size(); ++i) {
      EXPECT_LT(out.find(Line(incomeLabels[i], c.income[i])), payables) << incomeLabels[i];
    }
    for (size_t i = 0; i < c.expenses.size(); ++i) {
      EXPECT_NE(std::string::npos, out.find(Line(expenseLabels[i], c.expenses[i]), payables))
          << expenseLabels[i];
    }
    // The balance is the starting 1000 plus total receivables minus total payables; for peace that
    // is 1000 + 3295 − 510 = 3785.
    const int64_t money = 1000 + c.income[5] - c.expenses[4];
    EXPECT_EQ(money, P.Stats.Money);
    // The result line must be followed directly by the new balance, tying the printed profit or
    // loss to the stored money.
    EXPECT_NE(std::string::npos,
              out.find(c.result + "\r\n|03You now have |0F" + std::to_string(money)))
        << out;
  }
}

// In these four cases per-market income is ten times weather plus draw. Weather 10 gives range 6,
// and draws 0 and 5 give 100 and 150. Weather 2 gives range 14, and draws 0 and 13 give 20 and
// 150.
TEST_F(ProfitTest, FewBuildingsMarketFactorFollowsTheWeather) {
  // Weather 10: 100 to 150 per market; weather 2: 20 to 150.
  struct {
    int32_t weather;
    int64_t n, draw, perMarket;
  } cases[] = {{10, 6, 0, 100}, {10, 6, 5, 150}, {2, 14, 0, 20}, {2, 14, 13, 150}};
  for (const auto& c : cases) {
    // A fresh record with one market and nothing else, so the money after the run is that market's
    // income alone.
    P.Stats = TVarkandStats();
    P.Stats.Markets = 1;
    Draws.Expect({{c.n, c.draw}, {76, 0}, {41, 0}, {176, 0}});
    DoProfitLoss(Call(), P, c.weather, false);
    Draws.VerifyAllUsed();
    EXPECT_EQ(c.perMarket, P.Stats.Money) << c.weather << " " << c.draw;
    // Reads this case's report; its text is not checked here.
    Output();
  }
}

// Sets every field to the same extreme value and tries odd weathers; the test passes if nothing
// crashes, and no figure is checked.
TEST_F(ProfitTest, ExtremeRecordsNeverCrash) {
  // Every draw returns the top of its range, n − 1, so no script is needed whatever ranges the
  // extreme inputs produce.
  SetRandomSource([](int64_t n) { return n - 1; });
  const int64_t extremes[] = {INT64_MIN, -1, 0, INT64_MAX};
  for (int64_t v : extremes) {
    TVarkandStats& s = P.Stats;
    s.Markets = s.Mills = s.Foundries = s.Shipyards = s.Acres = s.Serfs = v;
    s.Soldiers = s.Palace = s.Nobles = s.Diplomats = s.TaxRate = s.FightsToday = s.Money = v;
    for (int32_t weather : {2, 10, 16, 100, -5, INT32_MIN, INT32_MAX}) {
      // Even weathers run with combat on; INT32_MIN is even, so it does too.
      DoProfitLoss(Call(), P, weather, weather % 2 == 0);
    }
  }
  Output();
}

TEST_F(ProfitTest, LossOfTheSmallestNumberShowsItsTrueSize) {
  // Palace rent of exactly 2^63 (wrapped) makes the net the smallest 64-bit value.
  P.Stats.TaxRate = 1;
  P.Stats.Palace = static_cast<int64_t>(((uint64_t{1} << 62) * 0xCCCCCCCCCCCCCCCDull) &
                                        static_cast<uint64_t>(INT64_MAX));
  Draws.Expect({{11, 0}, {76, 0}, {41, 0}, {176, 0}});
  DoProfitLoss(Call(), P, 5, false);
  // The loss line shows the magnitude 9223372036854775808, one more than INT64_MAX, so the printed
  // size cannot come from a negated int64_t.
  EXPECT_NE(std::string::npos,
            Output().find("|0CYour Investments lost |0F9223372036854775808|0C dollars.|07"));
  // The stored balance holds that smallest value unchanged.
  EXPECT_EQ(INT64_MIN, P.Stats.Money);
}

}  // namespace
