// The full army battle, shown to the caller.
#pragma once
#include <cstdint>

#include "combat/army_rules.h"
#include "combat/context.h"
#include "ui/call.h"

// The army battle on the caller's screen (the first fight of the attack
// menu, hence its name). False only when the attacker has no soldiers. An
// execution sets C.Executed; deleting the defender's files is left to the
// caller, who does it with the saves.
bool DoFight1(TCall& ACall, TRaidContext& C);
