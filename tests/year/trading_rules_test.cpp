// Land and grain prices and the purchase cap asserted on their figures, with
// no terminal.
#include "year/trading_rules.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "support/scripted_draw.h"

namespace {

using TDraws = std::vector<std::pair<int64_t, int64_t>>;

// With 10,000 acres the two price draws give a selling price of 29 and a buying price of 16. At
// 50,001 acres, two more pairs of penalty draws follow, ending at 32 and 12. With no holding,
// grain draws of 0 still give 1 dollar each way.
TEST(TradingRules, PricesWithTheirSizePenalties) {
  struct {
    const char* name;
    bool land;
    int64_t holding;
    TDraws draws;
    int64_t se, bu;
  } cases[] = {
      {"land, 10,000 acres: no penalty", true, 10000, {{31, 10}, {13, 5}}, 29, 16},
      // The penalties draw from the price drawn before up or down to the bound.
      {"land, 50,001 acres: two penalties",
       true,
       50001,
       {{31, 10}, {13, 5}, {21, 3}, {6, 2}, {18, 0}, {3, 1}},
       32,
       12},
      // Buying 100 to 400 hundredths: 400, then 300, then 250; both scaled to dollars.
      {"grain, 150,001 bushels: the buying price drawn down twice",
       false,
       150001,
       {{301, 300}, {301, 200}, {201, 150}},
       2,
       2},
      {"grain: never below a dollar", false, 0, {{41, 0}, {24, 0}}, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TScript script(c.draws);
    TVarkandConfig config;
    // Above 150,000 bushels the selling price is fixed at 250 hundredths, so only buying draws
    // happen. Each penalty's range runs from the previous price down to 100: 400 to 100 is 301
    // values, then 300 to 100 is 201. The final 250 and 250 scale to 2 dollars.
    if (c.holding > 150000) {
      config.MinSPriceG = config.MaxSPriceG = 250;
      config.MinBPriceG = 100;
      config.MaxBPriceG = 400;
    }
    const TTradePrices p = c.land ? DrawLandPrices(c.holding, config, script.Draw())
                                  : DrawGrainPrices(c.holding, config, script.Draw());
    EXPECT_TRUE(script.AllUsed());
    EXPECT_EQ(c.se, p.SE);
    EXPECT_EQ(c.bu, p.BU);
  }
}

TEST(TradingRules, PurchaseCapIsTheDrawOrWhatTheMoneyAffords) {
  struct {
    const char* name;
    int64_t money, se, draw, cap;
  } cases[] = {
      {"the money affords less", 1000, 30, 0, 33},
      {"a rich realm gets the draw", 100000000, 30, 400, 46178},
      {"a price of 0 caps nothing", 0, 0, 7, 45785},
      {"debts cap at 0", -1000, 30, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Land caps draw from a range of 401. When smaller, the cap is the money divided by the price,
    // as 1000 / 30 = 33. Otherwise it is 45,778 plus the draw, so 400 gives 46,178 and 7 gives
    // 45,785.
    TScript script({{401, c.draw}});
    EXPECT_EQ(c.cap, DrawPurchaseCap(kLandCapRange, c.money, c.se, script.Draw()));
    EXPECT_TRUE(script.AllUsed());
  }
}

}  // namespace
