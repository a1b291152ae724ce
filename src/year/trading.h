// Land and grain trading with the Barbarians.
#pragma once

#include "rules/player.h"

void DoLandPhase(TVarkandPlayer& P);
void DoGrainPhase(TVarkandPlayer& P);
