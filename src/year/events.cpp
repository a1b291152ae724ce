/*
 * Runs the year's random event for a player and, when the event asks for it, the slave trader's
 * serf market. TriggerRandomEvent draws an event number steered away from the last two, records it
 * and passes the event function to RunEvent. RunEvent feeds the event rule the player's figures,
 * configuration and draw, writes the returned figures back, prints the lines, and only then opens
 * the market.
 */
#include "year/events.h"

#include <string>

#include "combat/show_outcome.h"
#include "platform/text.h"
#include "ui/dialog.h"
#include "year/trader_rules.h"
#include "year/yearutil.h"

namespace {

// Asks how many serfs to buy at APrice each; true once a purchase was made.
bool OfferSerfs(TCall& ACall, TVarkandPlayer& P, int64_t APrice) {
  ACall.Term.WriteLn("|0CHe will sell you up to |0F500|0C serfs for |0F" + Num(APrice) +
                     "|0C dollars each.|07");
  const int64_t amount = PromptAmount(
      ACall, "|07You have |0F" + Num(P.Stats.Money) + "|07 dollars. Buy how many? |0F");
  const TSerfTrade trade = BuySerfs(P.Stats, APrice, amount);
  P.Stats = trade.Stats;
  ShowLines(ACall.Term, trade.Shown);
  return trade.Made;
}

// Asks how many serfs to sell at APrice each; true once a sale was made.
bool BidForSerfs(TCall& ACall, TVarkandPlayer& P, int64_t APrice) {
  ACall.Term.WriteLn("|0CHe will buy up to |0F500|0C of your serfs for |0F" + Num(APrice) +
                     "|0C dollars each.|07");
  const int64_t amount =
      PromptAmount(ACall, "|07You have |0F" + Num(P.Stats.Serfs) + "|07 serfs. Sell how many? |0F");
  const TSerfTrade trade = SellSerfs(P.Stats, APrice, amount);
  P.Stats = trade.Stats;
  ShowLines(ACall.Term, trade.Shown);
  return trade.Made;
}

}  // namespace

void RunSlaveTrader(TCall& ACall, TVarkandPlayer& P) {
  // Prices are drawn once per visit, from the serf count before any trade, so every retry in the
  // loop sees the same prices.
  const TTraderPrices prices = DrawTraderPrices(P.Stats.Serfs, ACall.Draw);
  ACall.Term.WriteLn();
  ACall.Term.WriteLn("|06The Slave trader comes to your Varkand.|07");
  for (;;) {
    ACall.Term.WriteLn();
    ACall.Term.WriteLn("|03You currently have |0F" + Num(P.Stats.Serfs) + "|03 serfs.|07");
    const char key = AskBuyOrSell(ACall);
    if (key == 'B') {
      // The player buys at the trader's selling price and sells at his buying price; only a trade
      // that was made ends the loop, so an attempt reporting none returns to the key prompt.
      if (OfferSerfs(ACall, P, prices.Sell)) break;
    } else if (key == 'S') {
      if (BidForSerfs(ACall, P, prices.Buy)) break;
    } else if (IsNoKey(key) || key == 'N') {
      ACall.Term.WriteLn("|07No trade this time.|07");
      return;
    } else {
      ACall.Term.WriteLn("|07(B to buy, S to sell, Return to skip.)|07");
    }
  }
  ACall.Term.WriteLn("|06You now have |0F" + Num(P.Stats.Serfs) + "|06 serfs.|07");
}

void RunEvent(TCall& ACall, TVarkandPlayer& P, TVarkandEvent AEvent) {
  const TEventOutcome outcome = AEvent({P.Stats, ACall.Config, ACall.Draw});
  P.Stats = outcome.Stats;
  ShowLines(ACall.Term, outcome.Shown);
  if (outcome.SlaveTraderComes) RunSlaveTrader(ACall, P);
}

void TriggerRandomEvent(TCall& ACall, TVarkandPlayer& P, TEventHistory& AHistory) {
  const int32_t number = DrawEventNumber(AHistory, ACall.Draw);
  // Remembered before the event runs, so the next year's draw steers away from it.
  AHistory.Remember(number);
  RunEvent(ACall, P, EventOf(number));
}
