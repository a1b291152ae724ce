#include "year/profit.h"

#include "doorkit/door.h"
#include "platform/random.h"
#include "year/yearutil.h"

namespace {

struct TIncome {
  int64_t Markets = 0;
  int64_t Mills = 0;
  int64_t Foundries = 0;
  int64_t Shipyards = 0;
  int64_t Taxes = 0;
  int64_t Receivables = 0;  // taxes included
};

struct TExpenses {
  int64_t SoldiersPay = 0;
  int64_t PalaceRent = 0;
  int64_t NobleRewards = 0;
  int64_t DiplomatGifts = 0;
  int64_t Payables = 0;
};

// The year's market factor, ten times the per-market income.
int64_t MarketFactor(const TVarkandStats& S, int32_t AWeather) {
  const int64_t totalInfra = S.Markets + S.Mills + S.Shipyards;
  if (totalInfra > 1000) return Random(26) + 10;
  return (AWeather + Random(16 - int64_t{AWeather})) * 10;
}

TIncome ComputeIncome(const TVarkandStats& S, int32_t AWeather, bool ACombatHappened) {
  TIncome in;
  const int64_t zTimes10 = MarketFactor(S, AWeather);
  in.Markets = (zTimes10 * 10 * S.Markets) / 10;

  const int64_t w = S.Acres < 75000 ? S.Acres : 75000;
  in.Mills = ((zTimes10 + 10 * int64_t{AWeather} + 10 * w) / 10 * S.Mills) / 200;
  in.Mills += S.Mills < 10 ? S.Mills * 200 : 2000;

  in.Foundries = (Random(76) + 100) * S.Foundries;
  if (S.Foundries > 50) in.Foundries = (in.Foundries * 6) / 10;

  in.Shipyards = (S.Shipyards * zTimes10) / 10 + S.Shipyards * 200;
  if (S.Shipyards > 30) in.Shipyards = (in.Shipyards * 6) / 10;

  if (ACombatHappened) {
    in.Markets = (in.Markets * 9) / 10;
    in.Mills = (in.Mills * 8) / 10;
    in.Foundries = (in.Foundries * 9) / 10;
    in.Shipyards = (in.Shipyards * 19) / 20;
  }

  in.Receivables = in.Markets + in.Mills + in.Foundries + in.Shipyards;
  in.Taxes = (in.Receivables * S.TaxRate) / 100 + (S.Serfs * S.TaxRate) / 100;
  in.Receivables += in.Taxes;
  return in;
}

TExpenses ComputeExpenses(const TVarkandStats& S, int64_t AReceivables, bool ACombatHappened) {
  TExpenses ex;
  ex.SoldiersPay = S.Soldiers / 2 + S.Soldiers;
  ex.PalaceRent = S.TaxRate * S.Palace * 10;
  ex.NobleRewards = (Random(41) + 5) * S.Nobles;
  ex.DiplomatGifts = (Random(176) + 75) * S.Diplomats;
  if (ex.NobleRewards > (AReceivables * 8) / 10) ex.NobleRewards = AReceivables / 2;
  if (ex.SoldiersPay + ex.PalaceRent + ex.NobleRewards + ex.DiplomatGifts > AReceivables) {
    ex.NobleRewards /= 2;
  }
  if (ACombatHappened) {
    ex.NobleRewards = (ex.NobleRewards * 3) / 2;
    ex.DiplomatGifts = (ex.DiplomatGifts * 3) / 2;
    ex.SoldiersPay = ex.SoldiersPay * 2 + S.FightsToday * 100;
  }
  ex.Payables = ex.PalaceRent + ex.SoldiersPay + ex.NobleRewards + ex.DiplomatGifts;
  return ex;
}

void ReportLine(const std::string& ALabel, int64_t AValue) {
  DoorWriteLn(ALabel + RightJust(AValue, 10));
}

void ReportIncome(const TIncome& in) {
  DoorWriteLn("  |06Receivables|07");
  ReportLine("    |07Markets        |02$|05", in.Markets);
  ReportLine("    |07Mills          |02$|05", in.Mills);
  ReportLine("    |07Foundries      |02$|05", in.Foundries);
  ReportLine("    |07Shipyards      |02$|05", in.Shipyards);
  ReportLine("    |07Taxes          |02$|05", in.Taxes);
  ReportLine("  |06Total            |02$|03", in.Receivables);
}

void ReportExpenses(const TExpenses& ex) {
  DoorWriteLn();
  DoorWriteLn("  |06Payables|07");
  ReportLine("    |07Soldiers Pay   |02$|05", ex.SoldiersPay);
  ReportLine("    |07Palace Rent    |02$|05", ex.PalaceRent);
  ReportLine("    |07Noble Rewards  |02$|05", ex.NobleRewards);
  ReportLine("    |07Diplomat Gifts |02$|05", ex.DiplomatGifts);
  ReportLine("  |06Total            |02$|03", ex.Payables);
}

// The size of a loss; the negation is done unsigned so that the smallest
// 64-bit number still shows its true size.
std::string LossText(int64_t ANet) {
  return std::to_string(0 - static_cast<uint64_t>(ANet));
}

void ReportResult(int64_t ANet, int64_t AMoney) {
  DoorWriteLn();
  if (ANet > 0) {
    DoorWriteLn("|02Your Investments profited |0F" + std::to_string(ANet) + "|02 dollars.|07");
  } else if (ANet == 0) {
    DoorWriteLn("|02Your Investments did not make nor lose money!|07");
  } else {
    DoorWriteLn("|0CYour Investments lost |0F" + LossText(ANet) + "|0C dollars.|07");
  }
  DoorWriteLn("|03You now have |0F" + std::to_string(AMoney) + "|03 dollars.|07");
}

}  // namespace

void DoProfitLoss(TVarkandPlayer& P, int32_t AWeather, bool ACombatHappened) {
  DoorClrScr();
  DoorWriteLn();
  DoorWriteLn(" |07-> |03Profit & Loss Report|07 <-|07");
  DoorWriteLn();
  const TIncome in = ComputeIncome(P.Stats, AWeather, ACombatHappened);
  ReportIncome(in);
  const TExpenses ex = ComputeExpenses(P.Stats, in.Receivables, ACombatHappened);
  ReportExpenses(ex);
  const int64_t net = in.Receivables - ex.Payables;
  AddTo(P.Stats.Money, net);
  ReportResult(net, P.Stats.Money);
}
