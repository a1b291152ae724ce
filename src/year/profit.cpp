/*
 * Clears the screen, prints the report heading, works out the year's profit and loss, stores the
 * resulting money on the realm and shows the report lines.
 */
#include "year/profit.h"

#include "combat/show_outcome.h"
#include "year/profit_rules.h"

void DoProfitLoss(TCall& ACall, TVarkandPlayer& P, int32_t AWeather, bool ACombatHappened) {
  ACall.Term.ClrScr();
  ACall.Term.WriteLn();
  ACall.Term.WriteLn(" |07-> |03Profit & Loss Report|07 <-|07");
  ACall.Term.WriteLn();
  const TProfitOutcome outcome = ResolveProfitLoss(P.Stats, AWeather, ACombatHappened, ACall.Draw);
  P.Stats.Money = outcome.Money;
  ShowLines(ACall.Term, outcome.Shown);
}
