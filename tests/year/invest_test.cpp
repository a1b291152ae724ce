/*
 * Checks the investment phase in four parts: each Invest_ purchase against a table of starting
 * stats, typed answer and expected text; PromptAmount's parsing; the menu loop of
 * DoInvestmentPhase and its curse key; and extreme records. A purchase case starts from Roomy and
 * applies its Start, copies the result as the expected stats and applies Change to that copy. It
 * then types its keys, buys, and compares the text and the full stats line. The menu tests type a
 * whole key sequence and search the one output string for each screen in turn, while the extreme
 * runs only need to finish without a crash.
 */
#include "year/invest.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "year/year_fixture.h"
#include "year/yearutil.h"

namespace {

using InvestTest = YearPhaseTest;

// A realm with room for everything unless a case narrows it.
TVarkandStats Roomy() {
  // Only the fields set here are large; a case's Start narrows one figure so that one limit
  // decides the purchase.
  TVarkandStats s;
  s.Acres = 100000;
  s.Serfs = 100000;
  s.Money = 10000000;
  s.Nobles = 1000;
  s.Foundries = 1000;
  return s;
}

struct TPurchaseCase {
  const char* Name;
  // One of the Invest_ functions, called with the fixture's call and a fresh player.
  void (*Buy)(TCall&, TVarkandPlayer&);
  std::function<void(TVarkandStats&)> Start;
  std::string Keys;  // the answer to the amount prompt ("" when none is expected)
  std::vector<std::string> Shown;
  std::function<void(TVarkandStats&)> Change;  // the start turned into the expected end
};

TEST_F(InvestTest, PurchasesFollowTheirLimitChains) {
  const TPurchaseCase cases[] = {
      {"soldiers: 14 dollars buy none",
       Invest_Soldiers,
       [](TVarkandStats& s) { s.Money = 14; },
       "",
       {"|0EYou currently have |0F0|0E soldiers.|07\r\n",
        "|03You can't afford any soldiers right now.|07\r\n"},
       [](TVarkandStats&) {}},
      {"soldiers: 3 nobles lead 10 more",
       Invest_Soldiers,
       [](TVarkandStats& s) {
         // Soldier rows, worked: at 15 dollars each, 14 dollars buy none. 3 nobles with 50
         // soldiers allow 10 more, so 60 is their cap, while 2 nobles already have more soldiers
         // than they can lead. Buying 10 costs 150 and takes 10 serfs.
         s.Nobles = 3;
         s.Soldiers = 50;
       },
       "10\r",
       {"|03Your nobles can lead up to |0F10|07 more soldiers.|07\r\n",
        "|0CBuy how many at |0F15|0C dollars per soldier? |0F",
        "|07This purchase cost |0F150|07 dollars.\r\n", "|0AYou now have |0F60|0A soldiers.|07"},
       [](TVarkandStats& s) {
         s.Soldiers = 60;
         s.Serfs -= 10;
         s.Money -= 150;
       }},
      {"soldiers: 2 nobles refuse",
       Invest_Soldiers,
       [](TVarkandStats& s) {
         s.Nobles = 2;
         s.Soldiers = 50;
       },
       "",
       {"|03Your Nobles can't lead any more soldiers.|07\r\n"},
       [](TVarkandStats&) {}},
      {"soldiers: nobles lead exactly one",
       Invest_Soldiers,
       [](TVarkandStats& s) {
         s.Nobles = 3;
         s.Soldiers = 59;
       },
       "\r",
       {"|03Your nobles can lead up to |0F1|07 more soldier.|07"},
       [](TVarkandStats&) {}},
      {"soldiers: men of fighting age",
       Invest_Soldiers,
       [](TVarkandStats& s) { s.Serfs = 100; },
       "0\r",
       {"|03Your Varkand has |0F50|07 available men of fighting age.|07"},
       [](TVarkandStats&) {}},
      {"soldiers: no foundry supplies 100, over the limit buys nothing",
       Invest_Soldiers,
       [](TVarkandStats& s) { s.Foundries = 0; },
       "101\r",
       {"|03Your foundries can supply up to |0F100|07 more soldiers.|07",
        "|0CYour foundries can supply up to |0F100|07 more soldiers.|07"},
       [](TVarkandStats&) {}},
      {"soldiers: of equal limits the earlier text stays",
       Invest_Soldiers,
       [](TVarkandStats& s) {
         // 1,500 dollars at 15 buy 100, and 5 nobles with no soldiers also allow 100, so the money
         // and noble limits tie and the money text is the one shown.
         s.Money = 1500;
         s.Nobles = 5;
       },
       "\r",
       {"|03You can afford up to |0F100|07 more.|07"},
       [](TVarkandStats&) {}},
      {"markets: 400 serfs and 100 markets",
       Invest_Markets,
       [](TVarkandStats& s) {
         // 400 serfs already carry 100 markets, and the shipyard row below is refused by the same
         // serf cap.
         s.Serfs = 400;
         s.Markets = 100;
       },
       "",
       {"|0F100|0E markets.", "|03Your Serfs can't support any more markets.|07"},
       [](TVarkandStats&) {}},
      {"shipyards: refused by the markets' serf cap",
       Invest_Shipyards,
       [](TVarkandStats& s) {
         s.Serfs = 400;
         s.Markets = 100;
         s.Shipyards = 0;
       },
       "",
       {"|03Your Serfs can't support any more shipyards.|07"},
       [](TVarkandStats&) {}},
      {"markets: money text with plural",
       Invest_Markets,
       [](TVarkandStats& s) {
         // 3,000 dollars at 1,500 buy exactly 2 markets and leave no money.
         s.Money = 3000;
         s.Markets = 1;
       },
       "2\r",
       {"|0F1|0E market.|07", "|03You can afford up to |0F2|07 more markets.|07",
        "|0CBuy how many at |0F1500|0C dollars per market? |0F",
        "|0AYou now have |0F3|0A markets.|07"},
       [](TVarkandStats& s) {
         s.Money = 0;
         s.Markets = 3;
       }},
      {"mills: serfs support one more",
       Invest_Mills,
       [](TVarkandStats& s) {
         // 80 serfs with 9 mills leave room for exactly one more mill.
         s.Serfs = 80;
         s.Mills = 9;
       },
       "1\r",
       {"|03Your Serfs can support up to |0F1|07 more mill.|07",
        "|0AYou now have |0F10|0A mills.|07"},
       [](TVarkandStats& s) {
         s.Mills = 10;
         s.Money -= kCostMill;
       }},
      {"foundries: one foundry, then two foundries",
       Invest_Foundries,
       [](TVarkandStats& s) {
         s.Foundries = 1;
         s.Serfs = 40;
       },
       "1\r",
       {"|0EYou currently have |0F1|0E foundry.|07",
        "|03Your Serfs can support up to |0F1|07 more.",
        "|0CBuy how many at |0F7500|0C dollars per foundry? |0F",
        "|0AYou now have |0F2|0A foundries.|07"},
       [](TVarkandStats& s) {
         s.Foundries = 2;
         s.Money -= kCostFoundry;
       }},
      {"foundries: none to one",
       Invest_Foundries,
       [](TVarkandStats& s) { s.Foundries = 0; },
       "1\r",
       {"|0F0|0E foundries.|07", "|0AYou now have |0F1|0A foundry.|07"},
       [](TVarkandStats& s) {
         s.Foundries = 1;
         s.Money -= kCostFoundry;
       }},
      {"shipyards: 999 acres hold one, a noble comes along",
       Invest_Shipyards,
       [](TVarkandStats& s) {
         // 999 acres give one shipyard location; buying it also adds a noble, taking nobles from 0
         // to 1.
         s.Acres = 999;
         s.Nobles = 0;
       },
       "1\r",
       {"|03Within your Varkand, there are |0F1|07 more possible shipyard location.|07",
        "|0AYou now have |0F1|0A shipyard.|07",
        "|07You also gain |0F1|07 Noble to your Varkand.\r\n"},
       [](TVarkandStats& s) {
         s.Shipyards = 1;
         s.Nobles = 1;
         s.Money -= kCostShipyard;
       }},
      {"shipyards: the one location is taken",
       Invest_Shipyards,
       [](TVarkandStats& s) {
         s.Acres = 999;
         s.Shipyards = 1;
       },
       "",
       {"|03Within your Varkand, there are no more possible shipyard locations.|07"},
       [](TVarkandStats&) {}},
      {"palace: 3 is three tenths",
       Invest_Palace,
       [](TVarkandStats& s) { s.Nobles = 0; },
       "3\r",
       {"|0EYou currently have |0F00%|0E of your palace built.|07",
        "|03To finish your palace, you can complete up to |0F100%|07.|07",
        "|0CComplete how much of it at |0F15000|0C dollars per 10%? |0F",
        "|07This purchase cost |0F45000|07 dollars.",
        "|0AYou now have |0F30%|0A of your Palace completed.|07",
        "|07You also gain |0F3|07 Nobles to your Varkand."},
       [](TVarkandStats& s) {
         // Each tenth costs 15,000, so 3 cost 45,000; the typed amounts show that 3 and 35 both
         // build 3 tenths, while 10 and 100 both build all 10.
         s.Palace = 3;
         s.Nobles = 3;
         s.Money -= 45000;
       }},
      {"palace: 35 is also three tenths",
       Invest_Palace,
       [](TVarkandStats& s) { s.Nobles = 10; },
       "35\r",
       {"|0AYou now have |0F30%|0A of your Palace completed.|07"},
       [](TVarkandStats& s) {
         s.Palace = 3;
         s.Money -= 45000;
       }},
      {"palace: 10 is ten tenths, not a percentage",
       Invest_Palace,
       [](TVarkandStats& s) { s.Nobles = 0; },
       "10\r",
       {"|07This purchase cost |0F150000|07 dollars.", "|0F100%|0A of your Palace",
        "|07You also gain |0F5|07 Nobles"},
       [](TVarkandStats& s) {
         s.Palace = 10;
         // Nobles gained: 3 tenths give 3 at 0 nobles, all 10 give only 5, at 8 nobles 3 tenths
         // give 2 and 1 gives 1, and at 10 nobles none are added.
         s.Nobles = 5;
         s.Money -= 150000;
       }},
      {"palace: 100 builds it all, five nobles at most",
       Invest_Palace,
       [](TVarkandStats& s) { s.Nobles = 0; },
       "100\r",
       {"|0F100%|0A of your Palace", "|07You also gain |0F5|07 Nobles"},
       [](TVarkandStats& s) {
         s.Palace = 10;
         s.Nobles = 5;
         s.Money -= 150000;
       }},
      {"palace: at 8 nobles three tenths give 2",
       Invest_Palace,
       [](TVarkandStats& s) { s.Nobles = 8; },
       "3\r",
       {"|07You also gain |0F2|07 Nobles"},
       [](TVarkandStats& s) {
         s.Palace = 3;
         s.Nobles = 10;
         s.Money -= 45000;
       }},
      {"palace: at 8 nobles one tenth gives 1",
       Invest_Palace,
       [](TVarkandStats& s) { s.Nobles = 8; },
       "1\r",
       {"|07You also gain |0F1|07 Noble to"},
       [](TVarkandStats& s) {
         s.Palace = 1;
         s.Nobles = 9;
         s.Money -= 15000;
       }},
      {"palace: money limit in tenths, too much asked",
       Invest_Palace,
       [](TVarkandStats& s) {
         // At 4 tenths built, 40,000 dollars afford 2 more tenths (30,000), shown as 20%; asking
         // for 3 is refused and nothing is bought.
         s.Money = 40000;
         s.Palace = 4;
       },
       "3\r",
       {"|0F40%|0E of your palace", "|03You can afford up to |0F20%|07.|07",
        "|0CYou can afford up to |0F20%|07.|07"},
       [](TVarkandStats&) {}},
      {"palace: complete, and above 10 counts as complete",
       Invest_Palace,
       [](TVarkandStats& s) { s.Palace = 12; },
       "",
       {"|0EYou currently have |0F100%|0E of your palace built.|07\r\n"
        "|03Your Palace is already 100% completed!|07\r\n"},
       [](TVarkandStats& s) { s.Palace = 10; }},
      {"palace: cannot afford",
       Invest_Palace,
       [](TVarkandStats& s) { s.Money = 14999; },
       "",
       {"|03You can't afford to complete any more of your palace right now.|07"},
       [](TVarkandStats&) {}},
      {"nobles: money only",
       Invest_Nobles,
       [](TVarkandStats& s) { s.Money = 60000; },
       "2\r",
       {"|0EYou currently have |0F1000|0E nobles.|07", "|03You can afford up to |0F2|07 nobles.|07",
        "|0CBuy how many at |0F30000|0C dollars each? |0F",
        "|0AYou now have |0F1002|0A nobles.|07"},
       [](TVarkandStats& s) {
         // 60,000 at 30,000 each buys exactly 2 nobles and leaves no money.
         s.Money = 0;
         s.Nobles = 1002;
       }},
      {"diplomats: over the limit",
       Invest_Diplomats,
       [](TVarkandStats& s) { s.Money = 150000; },
       "3\r",
       {"|0CYou can afford up to |0F2|07 diplomats.|07"},
       [](TVarkandStats&) {}},
      {"spies: none affordable",
       Invest_Spies,
       [](TVarkandStats& s) { s.Money = 74999; },
       "",
       {"|03You can't afford any spies right now.|07"},
       [](TVarkandStats&) {}},
      {"spies: zero asked buys nothing",
       Invest_Spies,
       [](TVarkandStats&) {},
       "0\r",
       {"|0CBuy how many at |0F75000|0C dollars each? |0F"},
       [](TVarkandStats&) {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TVarkandPlayer p;
    p.Stats = Roomy();
    c.Start(p.Stats);
    TVarkandStats expected = p.Stats;
    c.Change(expected);
    Io.Type(c.Keys);
    // A thrown exception is reported with the text shown so far and the case is skipped, so the
    // rest of the table still runs.
    try {
      c.Buy(Call(), p);
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what() << "\n" << Output();
      continue;
    }
    std::string out = Output();
    for (const auto& s : c.Shown) EXPECT_NE(std::string::npos, out.find(s)) << s << "\n" << out;
    // With no keys typed, the amount prompt must not appear at all.
    if (c.Keys.empty()) {
      EXPECT_EQ(std::string::npos, out.find("how many")) << out;
    }
    EXPECT_TRUE(Io.Input.empty()) << "the answer was not read";
    // Comparing whole stats lines catches any figure that changed besides the ones Change sets.
    EXPECT_EQ(BuildStatsLine(expected), BuildStatsLine(p.Stats));
  }
}

// PromptAmount keeps digits only: letters give 0, the minus of -5 is dropped, leading zeros
// vanish, and fifteen nines are cut to twelve.
TEST_F(InvestTest, PromptAmountTakesDigitsOnly) {
  struct {
    std::string keys;
    int64_t amount;
  } cases[] = {
      {"\r", 0}, {"abc\r", 0}, {"-5\r", 5}, {"0042\r", 42}, {"999999999999999\r", 999999999999}};
  for (const auto& c : cases) {
    Io.Type(c.keys);
    EXPECT_EQ(c.amount, PromptAmount(Call(), "|07How many? ")) << c.keys;
    // The prompt text must be the first thing written.
    EXPECT_EQ(0u, Output().find("|07How many? "));
  }
}

TEST_F(InvestTest, MenuLoopDispatchesUntilReturn) {
  TPlayerRecord r;
  TVarkandPlayer& p = r.P;
  p.Stats = Roomy();
  // 24,999 is one dollar short of the 25,000 needed to curse, yet enough for a soldier at 15.
  p.Stats.Money = 24999;
  // Line feed ignored, unknown key, stats, list, curse too dear, then a soldier, then Return.
  Io.Type(
      "\nxyl0"
      "1"
      "1\r"
      "\r");
  DoInvestmentPhase(Call(), r);
  std::string out = Output();
  const char* shown[] = {
      "\r\n  |0E--- Investment Options ---|07\r\n\r\n"
      "  |071|04. |05Soldiers      |02$|06   15\r\n"
      "  |072|04. |05Market        |02$|06 1500\r\n"
      "  |073|04. |05Mill          |02$|06 2500\r\n"
      "  |074|04. |05Palace (10%)  |02$|0615000\r\n"
      "  |075|04. |05Foundry       |02$|06 7500\r\n"
      "  |076|04. |05Shipyard      |02$|0610000\r\n"
      "  |077|04. |05Nobles        |02$|0630000\r\n"
      "  |078|04. |05Diplomats     |02$|0675000\r\n"
      "  |079|04. |05Spies         |02$|0675000\r\n\r\n"
      "  |07L|04. |05List (this menu)\r\n"
      "  |07Y|04. |05Your Stats\r\n"
      "  |07Return|04. |05None (end investment phase)\r\n\r\n",
      "\r\n|0DMoney: |0F$24999   |0DSerfs: |0F100000   |0DSoldiers: |0F0   |0DNobles: "
      "|0F1000|07\r\n"
      "|0AWhich investment |07(|0EReturn|07=|0ENone|07/|0EL|07=|0EList|07/|0EY|07=|0EStats|07)|0A: "
      "|0FX\r\n|07Not a valid choice.\r\n",
      "|0FY\r\n\r\n  |0DAcres: |0F100000  |0DSerfs: |0F100000  |0DBushels: |0F0\r\n"
      "  |0DMoney: |0F24999  |0DSoldiers: |0F0  |0DNobles: |0F1000\r\n"
      "  |0DMarkets: |0F0  |0DMills: |0F0  |0DFoundries: |0F1000  |0DShipyards: |0F0\r\n"
      "  |0DDiplomats: |0F0  |0DSpies: |0F0\r\n",
      "|0F0\r\n|0CYou need at least $25000 to curse anyone.|07\r\n",
      "|0AYou now have |0F1|0A soldiers.|07",
      "|0F\r\r\n|07None.\r\n",
  };
  for (const char* s : shown) EXPECT_NE(std::string::npos, out.find(s)) << s << "\n" << out;
  // The list key clears the screen before the menu; the first menu does not.
  EXPECT_EQ(2u, [&] {
    size_t n = 0;
    for (size_t at = out.find("--- Investment Options"); at != std::string::npos;
         at = out.find("--- Investment Options", at + 1))
      ++n;
    return n;
  }());
  // The line feed is passed over: only the x is refused.
  EXPECT_EQ(out.find("Not a valid choice."), out.rfind("Not a valid choice."));
  // The single soldier bought with 1 then Return is the only purchase the keys made.
  EXPECT_EQ(1, p.Stats.Soldiers);
}

// Exactly 25,000 passes the check: the curse screen opens, no refusal is shown and the money stays
// at 25,000.
TEST_F(InvestTest, CurseKeyChecksMoneyBeforeCursing) {
  TPlayerRecord r;
  r.P.Stats.Money = 25000;
  Io.Type("0\r");
  DoInvestmentPhase(Call(), r);
  std::string out = Output();
  EXPECT_EQ(std::string::npos, out.find("You need at least"));
  EXPECT_NE(std::string::npos, out.find("|03--- Curse Another Varkand ---|07"));
  EXPECT_EQ(25000, r.P.Stats.Money);
}

TEST_F(InvestTest, ExtremeRecordsNeverCrash) {
  // Every pairing of money and the other figures from these extremes is tried on all nine
  // purchases.
  const int64_t extremes[] = {std::numeric_limits<int64_t>::min(),
                              std::numeric_limits<int64_t>::max(), -1, 0};
  void (*buys[])(TCall&, TVarkandPlayer&) = {Invest_Soldiers, Invest_Markets,   Invest_Mills,
                                             Invest_Palace,   Invest_Foundries, Invest_Shipyards,
                                             Invest_Nobles,   Invest_Diplomats, Invest_Spies};
  for (int64_t money : extremes) {
    for (int64_t other : extremes) {
      for (auto buy : buys) {
        TVarkandPlayer p;
        // The fifth initializer takes money and every other one takes other, in the member order
        // of TVarkandStats.
        p.Stats = {other, other, other, other, money, other, other,
                   other, other, other, other, other, other, other};
        // Twelve nines answer any amount prompt with the largest number PromptAmount reads, as the
        // digits test shows.
        Io.Type("999999999999\r");
        buy(Call(), p);
        // Keys left by a purchase that asked nothing are cleared before the next round.
        Io.Input.clear();
        Output();
      }
    }
  }
}

}  // namespace
