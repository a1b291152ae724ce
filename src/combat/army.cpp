#include "combat/army.h"

#include <string>

#include "combat/show_outcome.h"
#include "platform/clock.h"
#include "platform/text.h"

// Resolves the battle with a fresh timestamp and the call's draw, then hands the outcome to
// TakeOutcome.
bool DoFight1(TCall& ACall, TRaidContext& C) {
  const std::string ts = Timestamp();
  const TCombatOutcome outcome =
      ResolveArmyBattle(SidesOf(C, ts), C.AttackerArmyStarved, ACall.Draw);
  TakeOutcome(ACall, C, outcome);
  return outcome.Fought;
}
