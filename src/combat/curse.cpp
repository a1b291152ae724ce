/*
 * Every curse call gives a fixed answer: no kind and no years left, a cost of 25000, no duration,
 * false when a curse is applied or an army tested, and no change from the decay, harvest and
 * sickness calls.
 */
#include "combat/curse.h"

int32_t CurseTypeOf(const TVarkandStats&) { return 0; }
int32_t CurseTurnsLeft(const TVarkandStats&) { return 0; }
int64_t CurCostValue() { return 25000; }
int32_t CurseDurationFor(int32_t) { return 0; }
bool ApplyCurse(TVarkandPlayer&, int32_t) { return false; }
void DecayCurse(TVarkandPlayer&, TCurseMessenger) {}
void ApplyHarvestHex(int64_t&, TVarkandPlayer&) {}
int64_t ApplySicknessSpell(TVarkandPlayer&) { return 0; }
bool IsArmyCursed(TVarkandPlayer&) { return false; }
