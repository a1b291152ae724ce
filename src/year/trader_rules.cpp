/*
 * Draws the slave trader's per-serf prices and applies one buy or sell answer to a copy of the
 * realm's figures. Each trade returns the new figures, the trader's lines and whether anything
 * changed hands; storing the figures is left to the caller.
 */
#include "year/trader_rules.h"

#include "platform/text.h"
#include "year/rule_util.h"

namespace {

// The most a serf market trade may move in either direction.
constexpr int64_t kTraderMaxSerfs = 500;

}  // namespace

TTraderPrices DrawTraderPrices(int64_t ASerfs, const TDraw& ADraw) {
  TTraderPrices p;
  // A realm over 2500 serfs is charged 9 to 15 and paid 1 to 4 per serf; a smaller one is charged
  // 5 to 8 and paid 3 to 5.
  if (ASerfs > 2500) {
    p.Sell = ADraw.Random(7) + 9;
    p.Buy = ADraw.Random(4) + 1;
  } else {
    p.Sell = ADraw.Random(4) + 5;
    p.Buy = ADraw.Random(3) + 3;
  }
  return p;
}

TSerfTrade BuySerfs(const TVarkandStats& AStats, int64_t APrice, int64_t AAmount) {
  TSerfTrade t(AStats);
  TVarkandStats& S = t.Stats;
  int64_t amount = AAmount;
  if (amount == 0) {
    t.Show("|07No purchase made.|07");
    return t;
  }
  if (amount > kTraderMaxSerfs) {
    t.Show("|0CHe will only sell you 500!|07");
    amount = kTraderMaxSerfs;
  }
  // The 500 cap is applied before the cost is worked out, so a request for 800 at 6 each costs
  // 3000.
  const int64_t cost = amount * APrice;
  // A purchase the money cannot cover is refused whole rather than reduced.
  if (cost > S.Money) {
    t.Show("|03You don't have enough Money!|07");
    return t;
  }
  TakeFrom(S.Money, cost);
  AddTo(S.Serfs, amount);
  t.Show(PurchaseCostLine(cost) + "|07");  // the serf trader's line ends in grey
  t.Made = true;
  return t;
}

TSerfTrade SellSerfs(const TVarkandStats& AStats, int64_t APrice, int64_t AAmount) {
  TSerfTrade t(AStats);
  TVarkandStats& S = t.Stats;
  int64_t amount = AAmount;
  if (amount == 0) {
    t.Show("|07No sale made.|07");
    return t;
  }
  // The holding check comes before the 500 cap, so asking for more serfs than the realm has is
  // refused even when it holds 500.
  if (S.Serfs < amount) {
    t.Show("|03You don't have that many Serfs!|07");
    return t;
  }
  if (amount > kTraderMaxSerfs) {
    t.Show("|0CHe will only buy 500!|07");
    amount = kTraderMaxSerfs;
  }
  TakeFrom(S.Serfs, amount);
  AddTo(S.Money, amount * APrice);
  t.Show("|07|0F" + Num(amount * APrice) + "|07 dollars were made from this sale.|07");
  t.Made = true;
  return t;
}
