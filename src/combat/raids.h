// Raids: the small attacks on one kind of the defender's assets.
#pragma once
#include "combat/context.h"
#include "combat/raid_rules.h"

// True when a raid command was given (also one that found nothing to take).
bool DoRaidSubMenu(TRaidContext& C);

// One raid shown to the caller, its outcome handed to the context.
void Raid(TRaidContext& C, TRaidKind AKind);
void Raid_Palace(TRaidContext& C);
void Raid_Mills(TRaidContext& C);
void Raid_Markets(TRaidContext& C);
void Raid_Shipyards(TRaidContext& C);
void Raid_DestroyPalace(TRaidContext& C);
