// The rules of the full army battle.
#pragma once
#include <cstdint>

#include "combat/action_rules.h"
#include "platform/random.h"

// Rounds to the nearest whole number, a half to the even neighbour; values
// beyond the 64-bit range end at its limits.
int64_t RoundHalfEven(double AValue);

// One round's figures: Yo and Hi (the attacker's and the defender's) hold
// the two strengths and receive the round's draws, then the overrides of
// round ARound (later ones win). ASpread is the range of the round's random
// part.
void RoundFigures(const TVarkandStats& A, const TVarkandStats& D, int64_t ARound, int32_t ASpread,
                  double& Yo, double& Hi, const TDraw& ADraw = GameDraw());

// Fights the battle: the rounds, the victory or defeat (an execution when
// a beaten defender is poor or has no noble), the losses, and what the
// caller sees of it. Not fought when the attacker has no soldiers.
// AArmyStarved is how many of the attacker's soldiers starved this year.
TCombatOutcome ResolveArmyBattle(const TCombatSides& S, int64_t AArmyStarved, const TDraw& ADraw);
