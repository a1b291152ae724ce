/*
 * Drives the land and grain trading phases through the year fixture with typed keys and scripted
 * draws. Each phase draws a selling and a buying price, shows the holding and a Buy/Sell menu, and
 * reads a key. B draws a purchase cap, range 401 for land and 501 for grain, before asking how
 * many. S asks how many without a draw. Any other key, or a blank or zero amount, ends the phase,
 * while a refused amount brings the menu back. Output is matched with TextInOrder, since prompts
 * and field drawing lie between checked lines.
 */
#include "year/trading.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "year/text_in_order.h"
#include "year/year_fixture.h"

namespace {

// The exact menu prompt, ending in the colour code the typed answer is echoed in.
const std::string MENU =
    "|0CDo you want to |07(|0EB|07)|0Cuy or |07(|0ES|07)|0Cell |07(|0EReturn|07=|0ENo|07)|0C: "
    "|0F";

using TradingTest = YearPhaseTest;

// Prices of both phases with their size penalties. Money 0 makes every
// purchase over the cap (0), which brings the menu back; the sale request then
// shows the buying price.
TEST_F(TradingTest, PricesAndSizePenalties) {
  // Setup edits the fresh stats and config before the phase runs; Phase is compared with
  // DoLandPhase to pick the wording.
  struct Case {
    const char* Name;
    std::function<void(TVarkandStats&, TVarkandConfig&)> Setup;
    void (*Phase)(TCall&, TVarkandPlayer&);
    TDraws Draws;
    int64_t SE, BU;
  };
  const std::vector<Case> cases = {
      {"land, 10000 acres: no penalty",
       [](auto& s, auto&) { s.Acres = 10000; },
       DoLandPhase,
       {{31, 10}, {13, 5}, {401, 0}},
       29,
       16},
      {"land, 10001 acres: one penalty",
       [](auto& s, auto&) { s.Acres = 10001; },
       DoLandPhase,
       {{31, 10}, {13, 5}, {21, 3}, {6, 2}, {401, 0}},
       32,
       13},
      {"land, 50001 acres: two penalties",
       [](auto& s, auto&) { s.Acres = 50001; },
       DoLandPhase,
       {{31, 10}, {13, 5}, {21, 3}, {6, 2}, {18, 0}, {3, 1}, {401, 0}},
       32,
       12},
      {"land, fixed selling price draws nothing for it",
       [](auto& s, auto& c) {
         s.Acres = 60000;
         c.MinSPriceL = c.MaxSPriceL = 30;
       },
       DoLandPhase,
       {{13, 12}, {13, 12}, {13, 12}, {401, 0}},
       30,
       23},
      {"grain, default bounds: 1 dollar both ways",
       [](auto& s, auto&) { s.Bushels = 100000; },
       DoGrainPhase,
       {{41, 40}, {24, 23}, {501, 0}},
       1,
       1},
      {"grain, 150001 bushels: buying price drawn down twice, then scaled",
       [](auto& s, auto& c) {
         s.Bushels = 150001;
         // The same bounds as the grain rules test, so grain prices print as 2 and 2 dollars.
         c.MinSPriceG = c.MaxSPriceG = 250;
         c.MinBPriceG = 100;
         c.MaxBPriceG = 400;
       },
       DoGrainPhase,
       {{301, 300}, {301, 200}, {201, 150}, {501, 0}},
       2,
       2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    P = TVarkandPlayer{};
    // Config is reset for each case so bounds set by an earlier Setup do not carry over.
    C() = TVarkandConfig();
    c.Setup(S(), C());
    Draws.Expect(c.Draws);
    // B5 with money 0 exceeds the cap of 0 and returns to the menu. S with a blank amount then
    // shows the buying price and ends with no sale.
    Io.Type("B5\rS\r");
    c.Phase(Call(), P);
    // Comparing the function pointer picks the land or grain wording for the price lines.
    const bool land = c.Phase == DoLandPhase;
    const std::string unit = land ? " dollars an acre." : " dollars a bushel.";
    const std::string what = land ? "land" : "grain";
    std::string out = Output();
    EXPECT_TRUE(TextInOrder(out, {"|03The Barbarians will sell you " + what + " for |0F" +
                                      std::to_string(c.SE) + "|03" + unit + "|07" + NL,
                                  "|0CYou can only afford |0F0|0C", MENU,
                                  "|03The Barbarians will buy your " + what + " for |0F" +
                                      std::to_string(c.BU) + "|03" + unit + "|07" + NL,
                                  "|07No sale." + NL}));
    Draws.VerifyAllUsed();
  }
}

TEST_F(TradingTest, PurchaseCappedByMoneyThenBought) {
  S().Acres = 500;
  S().Money = 1000;
  // Land price 30; a new cap is drawn each time B is chosen.
  Draws.Expect({{31, 11}, {13, 0}, {401, 0}, {401, 400}});
  // A lowercase b is accepted. 34 exceeds the cap of 33 (1000 / 30), so the menu returns. Then 33
  // acres cost 990, leaving 10 dollars and 533 acres.
  Io.Type("b34\rB33\r");
  DoLandPhase(Call(), P);
  EXPECT_TRUE(TextInOrder(
      Output(), {NL + "|0DYou have |0F500|0D acres of land.|07" + NL + MENU + "B" + NL,
                 "|03The Barbarians will sell you land for |0F30|03 dollars an acre.|07" + NL,
                 "|07You can afford up to |0F33|07 acres." + NL,
                 "|0CYou have |0F1000|0C dollars, Buy How many? |0F", NL + NL,
                 "|0CYou can only afford |0F33|0C acres.|07" + NL,
                 NL + "|0DYou have |0F500|0D acres of land.|07" + NL + MENU + "B" + NL,
                 "|07You can afford up to |0F33|07 acres." + NL,
                 "|07This purchase cost |0F990|07 dollars." + NL,
                 "|0AYou now have |0F533|0A acres of land.|07" + NL}));
  EXPECT_EQ(533, S().Acres);
  EXPECT_EQ(10, S().Money);
}

// With 100,000,000 dollars the money never limits the cap. The cap is 45,778 plus the draw for
// land, or 466,678 plus the draw for grain; negative money caps at 0.
TEST_F(TradingTest, PurchaseCapIsTheDrawForRichRealms) {
  struct Case {
    void (*Phase)(TCall&, TVarkandPlayer&);
    int64_t Money;
    TDraws Draws;
    std::string CapLine;
  };
  const std::vector<Case> cases = {
      {DoLandPhase,
       100000000,
       {{31, 1}, {13, 0}, {401, 400}},
       "|07You can afford up to |0F46178|07 acres."},
      {DoLandPhase,
       100000000,
       {{31, 1}, {13, 0}, {401, 0}},
       "|07You can afford up to |0F45778|07 acres."},
      {DoGrainPhase,
       100000000,
       {{41, 0}, {24, 0}, {501, 500}},
       "|07You can afford up to |0F467178|07 bushels."},
      // Negative money: nothing can be bought.
      {DoLandPhase, -5000, {{31, 0}, {13, 0}, {401, 0}}, "|07You can afford up to |0F0|07 acres."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.CapLine);
    P = TVarkandPlayer{};
    S().Money = c.Money;
    Draws.Expect(c.Draws);
    // A blank amount after B ends the phase with money untouched, so only the cap line and the
    // refusal are checked.
    Io.Type("B\r");
    c.Phase(Call(), P);
    EXPECT_TRUE(TextInOrder(Output(), {c.CapLine + NL, "|07No purchase." + NL}));
    EXPECT_EQ(c.Money, S().Money);
    Draws.VerifyAllUsed();
  }
}

// A blank or zero amount, or a key other than B or S, ends the phase unchanged.
TEST_F(TradingTest, NothingTradedEndsThePhase) {
  struct Case {
    std::string Keys;
    bool DrawsCap;
    std::string Line;
  };
  // Only B draws the cap, before the amount is asked, so DrawsCap is set just for the B rows. A
  // lowercase s and an amount of 000 also end with no sale.
  const std::vector<Case> cases = {
      {"B\r", true, "|07No purchase."},        {"B0\r", true, "|07No purchase."},
      {"S\r", false, "|07No sale."},           {"s000\r", false, "|07No sale."},
      {"\r", false, "|07No trade this year."}, {"x", false, "|07No trade this year."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Keys);
    P = TVarkandPlayer{};
    S().Acres = 700;
    S().Money = 5000;
    TDraws draws = {{31, 0}, {13, 0}};
    if (c.DrawsCap) draws.push_back({401, 0});
    Draws.Expect(draws);
    Io.Type(c.Keys);
    DoLandPhase(Call(), P);
    std::string out = Output();
    EXPECT_TRUE(TextInOrder(out, {c.Line + NL}));
    // No change line may appear, since nothing was traded.
    EXPECT_EQ(std::string::npos, out.find("You now have"));
    EXPECT_EQ(700, S().Acres);
    EXPECT_EQ(5000, S().Money);
    Draws.VerifyAllUsed();
  }
}

// Selling 41 acres is one more than held, so it is refused and the menu is shown again. Selling
// all 40 at 20 brings 800, for 900 dollars and 0 acres.
TEST_F(TradingTest, SellingMoreThanHeldAsksAgainAndAllMaySell) {
  S().Acres = 40;
  S().Money = 100;
  Draws.Expect({{31, 0}, {13, 9}});  // buying price 20
  Io.Type("S41\rS40\r");
  DoLandPhase(Call(), P);
  EXPECT_TRUE(TextInOrder(
      Output(), {"|03The Barbarians will buy your land for |0F20|03 dollars an acre.|07" + NL +
                     "|0ESell How many? |0F",
                 "|0CYou don't have that much land!|07" + NL,
                 NL + "|0DYou have |0F40|0D acres of land.|07" + NL + MENU + "S" + NL,
                 "|07|0F800|07 dollars were made from this sale." + NL,
                 "|0AYou now have |0F0|0A acres of land.|07" + NL}));
  EXPECT_EQ(0, S().Acres);
  EXPECT_EQ(900, S().Money);
}

// Default grain bounds give 1 dollar both ways, so selling 1000 bushels adds 1000 dollars.
TEST_F(TradingTest, GrainSaleAndPurchaseMoveBushelsAndMoney) {
  S().Bushels = 5000;
  S().Money = 100;
  Draws.Expect({{41, 0}, {24, 0}});
  Io.Type("S1000\r");
  DoGrainPhase(Call(), P);
  EXPECT_TRUE(TextInOrder(Output(),
                          {"|03The Barbarians will buy your grain for |0F1|03 dollars a bushel.|07",
                           "|07|0F1000|07 dollars were made from this sale." + NL,
                           "|0AYou now have |0F4000|0A bushels of grain.|07" + NL}));
  EXPECT_EQ(4000, S().Bushels);
  EXPECT_EQ(1100, S().Money);

  // This second call draws new prices. Its cap, 1100, is the money at 1 dollar a bushel, far under
  // the grain base, and buying 600 leaves 500 dollars.
  Draws.Expect({{41, 0}, {24, 0}, {501, 0}});
  Io.Type("B600\r");
  DoGrainPhase(Call(), P);
  EXPECT_TRUE(TextInOrder(Output(), {"|07You can afford up to |0F1100|07 bushels." + NL,
                                     "|07This purchase cost |0F600|07 dollars." + NL,
                                     "|0AYou now have |0F4600|0A bushels of grain.|07" + NL}));
  EXPECT_EQ(4600, S().Bushels);
  EXPECT_EQ(500, S().Money);
}

// Any 64-bit values in the record: prices and caps still work, sums wrap.
TEST_F(TradingTest, ExtremeRecordsDoNotCrash) {
  // Only crashes are checked; each value fills acres, bushels and money together.
  for (int64_t v : {INT64_MIN, INT64_MAX, int64_t{-1}}) {
    P = TVarkandPlayer{};
    S().Acres = v;
    S().Bushels = v;
    S().Money = v;
    for (void (*phase)(TCall&, TVarkandPlayer&) : {DoLandPhase, DoGrainPhase}) {
      // Drops any keys the previous phase left unread, so both phases get the same script.
      Io.Input.clear();
      // A huge buy, a huge sale, then a blank key to end the phase.
      Io.Type("B999999999999\rS999999999999\r\r");
      phase(Call(), P);
    }
    // Reads off the output so it does not build up across values; it is not checked.
    Output();
  }
}

}  // namespace
