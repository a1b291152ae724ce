// Raids: the small attacks on one kind of the defender's assets.
#pragma once
#include "combat/context.h"

// True when a raid command was given (also one that found nothing to take).
bool DoRaidSubMenu(TRaidContext& C);

void Raid_Palace(TRaidContext& C);
void Raid_Mills(TRaidContext& C);
void Raid_Markets(TRaidContext& C);
void Raid_Shipyards(TRaidContext& C);
void Raid_DestroyPalace(TRaidContext& C);
