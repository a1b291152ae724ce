/*
 * Runs the yearly land and grain trades with the Barbarians through one shared menu. Each phase
 * draws its prices and fills a table of terms with its wording and cap range. It then hands the
 * realm's money and holding to the menu by reference, so every trade changes the realm directly.
 * The menu keeps asking buy or sell until one trade goes through, an amount of zero or less is
 * given, or any key other than buy or sell is pressed. A request over the cap or over the holding
 * makes it ask again.
 */
#include "year/trading.h"

#include <cstdint>
#include <string>

#include "rules/player.h"
#include "year/trading_rules.h"
#include "year/yearutil.h"

namespace {

// What differs between trading land and trading grain.
struct TTradeTerms {
  TTradePrices Prices;
  TPurchaseCapRange Cap;
  // The texts below, apart from TooMuch, are passed to FormatNum with one number; TooMuch is
  // printed as it stands.
  const char* Holding;
  const char* SellOffer;
  const char* CapLine;
  const char* OverCap;
  const char* AfterTrade;
  const char* BuyOffer;
  const char* TooMuch;
};

// One purchase request; true when the phase is over.
bool BuyUnits(TCall& ACall, int64_t& AMoney, int64_t& AUnits, const TTradeTerms& T) {
  int64_t& money = AMoney;
  ACall.Term.WriteLn(FormatNum(T.SellOffer, T.Prices.SE));
  // The cap is redrawn on every purchase request, so after a refused amount the menu's next ask
  // meets a fresh limit.
  const int64_t limit = DrawPurchaseCap(T.Cap, money, T.Prices.SE, ACall.Draw);
  ACall.Term.WriteLn(FormatNum(T.CapLine, limit));
  int64_t amount =
      PromptAmount(ACall, FormatNum("|0CYou have |0F%d|0C dollars, Buy How many? |0F", money));
  // An amount of zero or less ends the phase without a trade.
  if (amount <= 0) {
    ACall.Term.WriteLn("|07No purchase.");
    return true;
  }
  // Over the cap the menu asks again rather than clamping the amount.
  if (amount > limit) {
    ACall.Term.WriteLn(FormatNum(T.OverCap, limit));
    return false;
  }
  PayFor(ACall, money, T.Prices.SE * amount);
  AddTo(AUnits, amount);
  ACall.Term.WriteLn(FormatNum(T.AfterTrade, AUnits));
  return true;
}

// One sale request; true when the phase is over.
bool SellUnits(TCall& ACall, int64_t& AMoney, int64_t& AUnits, const TTradeTerms& T) {
  ACall.Term.WriteLn(FormatNum(T.BuyOffer, T.Prices.BU));
  int64_t amount = PromptAmount(ACall, "|0ESell How many? |0F");
  if (amount <= 0) {
    ACall.Term.WriteLn("|07No sale.");
    return true;
  }
  // Asking to sell more than is held returns to the menu with nothing changed.
  if (AUnits < amount) {
    ACall.Term.WriteLn(T.TooMuch);
    return false;
  }
  // The proceeds are the buying price times the amount: 200 units at 7 each bring 1400.
  const int64_t cost = T.Prices.BU * amount;
  TakeFrom(AUnits, amount);
  AddTo(AMoney, cost);
  ACall.Term.WriteLn(FormatNum("|07|0F%d|07 dollars were made from this sale.", cost));
  ACall.Term.WriteLn(FormatNum(T.AfterTrade, AUnits));
  return true;
}

// The trading menu: at most one completed trade; a refused amount asks again.
void RunTradeMenu(TCall& ACall, int64_t& AMoney, int64_t& AUnits, const TTradeTerms& T) {
  for (;;) {
    ACall.Term.WriteLn();
    ACall.Term.WriteLn(FormatNum(T.Holding, AUnits));
    // Any key other than B or S ends the phase.
    const char key = AskBuyOrSell(ACall);
    if (key == 'B') {
      if (BuyUnits(ACall, AMoney, AUnits, T)) return;
    } else if (key == 'S') {
      if (SellUnits(ACall, AMoney, AUnits, T)) return;
    } else {
      ACall.Term.WriteLn("|07No trade this year.");
      return;
    }
  }
}

}  // namespace

void DoLandPhase(TCall& ACall, TVarkandPlayer& P) {
  // The brace order must follow the fields of TTradeTerms: prices, cap range, then the seven texts
  // in the order they are declared.
  TTradeTerms terms{DrawLandPrices(P.Stats.Acres, ACall.Config, ACall.Draw),
                    kLandCapRange,
                    "|0DYou have |0F%d|0D acres of land.|07",
                    "|03The Barbarians will sell you land for |0F%d|03 dollars an acre.|07",
                    "|07You can afford up to |0F%d|07 acres.",
                    "|0CYou can only afford |0F%d|0C acres.|07",
                    "|0AYou now have |0F%d|0A acres of land.|07",
                    "|03The Barbarians will buy your land for |0F%d|03 dollars an acre.|07",
                    "|0CYou don't have that much land!|07"};
  RunTradeMenu(ACall, P.Stats.Money, P.Stats.Acres, terms);
}

void DoGrainPhase(TCall& ACall, TVarkandPlayer& P) {
  TTradeTerms terms{DrawGrainPrices(P.Stats.Bushels, ACall.Config, ACall.Draw),
                    kGrainCapRange,
                    "|0DYou have |0F%d|0D bushels of grain.|07",
                    "|03The Barbarians will sell you grain for |0F%d|03 dollars a bushel.|07",
                    "|07You can afford up to |0F%d|07 bushels.",
                    "|0CYou can only afford |0F%d|0C bushels.|07",
                    "|0AYou now have |0F%d|0A bushels of grain.|07",
                    "|03The Barbarians will buy your grain for |0F%d|03 dollars a bushel.|07",
                    "|0CYou don't have that much grain!|07"};
  RunTradeMenu(ACall, P.Stats.Money, P.Stats.Bushels, terms);
}
