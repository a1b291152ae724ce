// The slave trader's market asserted on its outcomes, with no terminal.
#include "year/trader_rules.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "year/shown_text.h"

namespace {

// Buying caps the amount at 500 before the price check. So 600 at 8 becomes 500 costing 4000, more
// than the 1000 held, and nothing is made. Selling also caps at 500: 600 at 5 sells 500 for 2500,
// leaving 500 serfs and 3500 money. A sale larger than the serfs held is refused outright.
TEST(SerfMarketRules, AnAnswerTradesAtMost500OrIsRefused) {
  struct {
    const char* name;
    bool buy;
    int64_t price, amount;
    std::string shown;
    bool made;
    int64_t serfs, money;
  } cases[] = {
      {"no purchase", true, 8, 0, "|07No purchase made.|07\r\n", false, 1000, 1000},
      {"500 at most, then too dear", true, 8, 600,
       "|0CHe will only sell you 500!|07\r\n|03You don't have enough Money!|07\r\n", false, 1000,
       1000},
      {"a purchase", true, 2, 300, "|07This purchase cost |0F600|07 dollars.|07\r\n", true, 1300,
       400},
      {"no sale", false, 5, 0, "|07No sale made.|07\r\n", false, 1000, 1000},
      {"more than the realm has", false, 5, 5000, "|03You don't have that many Serfs!|07\r\n",
       false, 1000, 1000},
      {"500 at most sold", false, 5, 600,
       "|0CHe will only buy 500!|07\r\n|07|0F2500|07 dollars were made from this sale.|07\r\n",
       true, 500, 3500},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TVarkandStats s;
    s.Serfs = 1000;
    s.Money = 1000;
    // Both functions return the lines to show, whether a trade was made, and the resulting stats,
    // which the checks read from t.
    const TSerfTrade t = c.buy ? BuySerfs(s, c.price, c.amount) : SellSerfs(s, c.price, c.amount);
    EXPECT_EQ(c.shown, ShownText(t.Shown));
    EXPECT_EQ(c.made, t.Made);
    EXPECT_EQ(c.serfs, t.Stats.Serfs);
    EXPECT_EQ(c.money, t.Stats.Money);
  }
}

}  // namespace
