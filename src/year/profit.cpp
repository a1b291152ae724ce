#include "year/profit.h"

#include "combat/show_outcome.h"
#include "doorkit/door.h"
#include "year/profit_rules.h"

void DoProfitLoss(TVarkandPlayer& P, int32_t AWeather, bool ACombatHappened) {
  DoorClrScr();
  DoorWriteLn();
  DoorWriteLn(" |07-> |03Profit & Loss Report|07 <-|07");
  DoorWriteLn();
  const TProfitOutcome outcome = ResolveProfitLoss(P.Stats, AWeather, ACombatHappened, GameDraw());
  P.Stats.Money = outcome.Money;
  ShowLines(outcome.Shown);
}
