/*
 * Works out a realm's yearly income and expenses and builds the lines of the profit-and-loss
 * report. Income is computed first, and its total, taxes included, then limits the noble rewards
 * among the expenses. Each block is reported as soon as it is computed. The net is then added to
 * the realm's money before the closing lines. The draws from ADraw come in a fixed order: market
 * factor, foundries, noble rewards, diplomat gifts.
 */
#include "year/profit_rules.h"

#include <string>

#include "platform/text.h"

namespace {


// One year's income by source; after a fight the four sources are cut back before taxes are worked
// out.
struct TIncome {
  int64_t Markets = 0;
  int64_t Mills = 0;
  int64_t Foundries = 0;
  int64_t Shipyards = 0;
  int64_t Taxes = 0;
  int64_t Receivables = 0;  // taxes included
};

// One year's costs; Payables is their sum.
struct TExpenses {
  int64_t SoldiersPay = 0;
  int64_t PalaceRent = 0;
  int64_t NobleRewards = 0;
  int64_t DiplomatGifts = 0;
  int64_t Payables = 0;
};

// The year's market factor, ten times the per-market income.
int64_t MarketFactor(const TVarkandStats& S, int32_t AWeather, const TDraw& ADraw) {
  const int64_t totalInfra = S.Markets + S.Mills + S.Shipyards;
  // Past 1000 markets, mills and shipyards in all, the factor no longer depends on the weather and
  // is drawn from 10 to 35.
  if (totalInfra > 1000) return ADraw.Random(26) + 10;
  // Otherwise it is the weather plus a draw of 0 to 15 minus the weather, times ten; weather 3
  // gives 30 to 150.
  return (AWeather + ADraw.Random(16 - int64_t{AWeather})) * 10;
}

TIncome ComputeIncome(const TVarkandStats& S, int32_t AWeather, bool ACombatHappened,
                      const TDraw& ADraw) {
  TIncome in;
  const int64_t zTimes10 = MarketFactor(S, AWeather, ADraw);
  // The times-ten and divide-by-ten cancel, leaving the factor per market: a factor of 80 with 12
  // markets gives 960.
  in.Markets = (zTimes10 * 10 * S.Markets) / 10;

  // Acres count toward mill income only up to 75,000.
  const int64_t w = S.Acres < 75000 ? S.Acres : 75000;
  // With factor 80, weather 3, 5000 acres and 10 mills: (80 + 30 + 50000) / 10 = 5011, times 10 is
  // 50110, divided by 200 is 250.
  in.Mills = ((zTimes10 + 10 * int64_t{AWeather} + 10 * w) / 10 * S.Mills) / 200;
  // Each mill adds a flat 200, up to 2000 once there are ten or more.
  in.Mills += S.Mills < 10 ? S.Mills * 200 : 2000;

  // One draw of 100 to 175 is paid for every foundry.
  in.Foundries = (ADraw.Random(76) + 100) * S.Foundries;
  // Over 50 foundries, or over 30 shipyards below, the whole figure drops to 60%.
  if (S.Foundries > 50) in.Foundries = (in.Foundries * 6) / 10;

  in.Shipyards = (S.Shipyards * zTimes10) / 10 + S.Shipyards * 200;
  if (S.Shipyards > 30) in.Shipyards = (in.Shipyards * 6) / 10;

  // A fight this year trims each source: markets and foundries to 90%, mills to 80%, shipyards to
  // 95%.
  if (ACombatHappened) {
    in.Markets = (in.Markets * 9) / 10;
    in.Mills = (in.Mills * 8) / 10;
    in.Foundries = (in.Foundries * 9) / 10;
    in.Shipyards = (in.Shipyards * 19) / 20;
  }

  in.Receivables = in.Markets + in.Mills + in.Foundries + in.Shipyards;
  // Taxes take the tax rate as a percentage of the four sources' total and again of the serf
  // count; a rate of 10 on 5000 with 2000 serfs gives 500 + 200.
  in.Taxes = (in.Receivables * S.TaxRate) / 100 + (S.Serfs * S.TaxRate) / 100;
  in.Receivables += in.Taxes;
  return in;
}

TExpenses ComputeExpenses(const TVarkandStats& S, int64_t AReceivables, bool ACombatHappened,
                          const TDraw& ADraw) {
  TExpenses ex;
  // One and a half per soldier, with the half rounded down: 101 soldiers cost 151.
  ex.SoldiersPay = S.Soldiers / 2 + S.Soldiers;
  ex.PalaceRent = S.TaxRate * S.Palace * 10;
  ex.NobleRewards = (ADraw.Random(41) + 5) * S.Nobles;
  ex.DiplomatGifts = (ADraw.Random(176) + 75) * S.Diplomats;
  // Rewards above 80% of the receivables fall to half of them. If all costs then still exceed the
  // receivables, the rewards are halved again.
  if (ex.NobleRewards > (AReceivables * 8) / 10) ex.NobleRewards = AReceivables / 2;
  if (ex.SoldiersPay + ex.PalaceRent + ex.NobleRewards + ex.DiplomatGifts > AReceivables) {
    ex.NobleRewards /= 2;
  }
  // A fight raises rewards and gifts by half and doubles the soldiers' pay, adding 100 per fight
  // today. This comes after the caps, so payables may pass the receivables.
  if (ACombatHappened) {
    ex.NobleRewards = (ex.NobleRewards * 3) / 2;
    ex.DiplomatGifts = (ex.DiplomatGifts * 3) / 2;
    ex.SoldiersPay = ex.SoldiersPay * 2 + S.FightsToday * 100;
  }
  ex.Payables = ex.PalaceRent + ex.SoldiersPay + ex.NobleRewards + ex.DiplomatGifts;
  return ex;
}

void ReportLine(TShownLines& O, const std::string& ALabel, int64_t AValue) {
  O.push_back(ALabel + RightJust(AValue, 10));
}

void ReportIncome(TShownLines& O, const TIncome& in) {
  O.push_back("  |06Receivables|07");
  ReportLine(O, "    |07Markets        |02$|05", in.Markets);
  ReportLine(O, "    |07Mills          |02$|05", in.Mills);
  ReportLine(O, "    |07Foundries      |02$|05", in.Foundries);
  ReportLine(O, "    |07Shipyards      |02$|05", in.Shipyards);
  ReportLine(O, "    |07Taxes          |02$|05", in.Taxes);
  ReportLine(O, "  |06Total            |02$|03", in.Receivables);
}

void ReportExpenses(TShownLines& O, const TExpenses& ex) {
  O.push_back("");
  O.push_back("  |06Payables|07");
  ReportLine(O, "    |07Soldiers Pay   |02$|05", ex.SoldiersPay);
  ReportLine(O, "    |07Palace Rent    |02$|05", ex.PalaceRent);
  ReportLine(O, "    |07Noble Rewards  |02$|05", ex.NobleRewards);
  ReportLine(O, "    |07Diplomat Gifts |02$|05", ex.DiplomatGifts);
  ReportLine(O, "  |06Total            |02$|03", ex.Payables);
}

// The size of a loss; the negation is done unsigned so that the smallest
// 64-bit number still shows its true size.
std::string LossText(int64_t ANet) {
  return std::to_string(0 - static_cast<uint64_t>(ANet));
}

void ReportResult(TShownLines& O, int64_t ANet, int64_t AMoney) {
  O.push_back("");
  if (ANet > 0) {
    O.push_back("|02Your Investments profited |0F" + std::to_string(ANet) + "|02 dollars.|07");
  } else if (ANet == 0) {
    O.push_back("|02Your Investments did not make nor lose money!|07");
  } else {
    O.push_back("|0CYour Investments lost |0F" + LossText(ANet) + "|0C dollars.|07");
  }
  O.push_back("|03You now have |0F" + std::to_string(AMoney) + "|03 dollars.|07");
}

}  // namespace

TProfitOutcome ResolveProfitLoss(const TVarkandStats& S, int32_t AWeather, bool ACombatHappened,
                                 const TDraw& ADraw) {
  TProfitOutcome o;
  const TIncome in = ComputeIncome(S, AWeather, ACombatHappened, ADraw);
  ReportIncome(o.Shown, in);
  const TExpenses ex = ComputeExpenses(S, in.Receivables, ACombatHappened, ADraw);
  ReportExpenses(o.Shown, ex);
  o.Net = in.Receivables - ex.Payables;
  // Money starts from the figures passed in, so the change lasts only if the caller stores
  // o.Money.
  o.Money = S.Money;
  AddTo(o.Money, o.Net);
  ReportResult(o.Shown, o.Net, o.Money);
  return o;
}
