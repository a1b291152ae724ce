// The rules of spying on a realm and jousting its nobles.
#pragma once
#include "combat/action_rules.h"
#include "platform/random.h"

// One spy mission on the item of the spy menu's key AItem ('0' to '9'): the
// spy brings the figure back or is caught. Changes neither record.
TCombatOutcome ResolveSpying(const TCombatSides& S, char AItem, const TDraw& ADraw);

// One joust: a noble changes sides. Not fought (and nothing drawn) when the
// defender has fewer than five nobles or the attacker none.
TCombatOutcome ResolveJoust(const TCombatSides& S, const TDraw& ADraw);
