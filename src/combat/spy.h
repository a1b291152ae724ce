// Spying on a realm and jousting its nobles.
#pragma once
#include "combat/context.h"
#include "ui/call.h"

// One spy mission or a cancel. Changes neither record.
void DoSpyOnEnemy(TCall& ACall, TRaidContext& C);
// True when a joust took place, false when it was refused.
bool DoJoust(TCall& ACall, TRaidContext& C);
