// The rules of the raids: the small attacks on one kind of the defender's
// assets.
#pragma once
#include "combat/action_rules.h"
#include "platform/random.h"

// The raids in the order of the raid menu's keys 1 to 5.
enum class TRaidKind { Palace, Mills, Markets, Shipyards, DestroyPalace };

// One raid: the assets or soldiers it costs each side and what the caller
// sees of it. A raid on an asset the defender lacks is not fought and draws
// nothing.
TCombatOutcome ResolveRaid(const TCombatSides& S, TRaidKind AKind, const TDraw& ADraw);
