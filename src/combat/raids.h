// Raids: the small attacks on one kind of the defender's assets.
#pragma once
#include "combat/context.h"
#include "combat/raid_rules.h"
#include "ui/call.h"

// True when a raid command was given (also one that found nothing to take).
bool DoRaidSubMenu(TCall& ACall, TRaidContext& C);

// One raid shown to the caller, its outcome handed to the context.
void Raid(TCall& ACall, TRaidContext& C, TRaidKind AKind);
void Raid_Palace(TCall& ACall, TRaidContext& C);
void Raid_Mills(TCall& ACall, TRaidContext& C);
void Raid_Markets(TCall& ACall, TRaidContext& C);
void Raid_Shipyards(TCall& ACall, TRaidContext& C);
void Raid_DestroyPalace(TCall& ACall, TRaidContext& C);
