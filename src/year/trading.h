// Land and grain trading with the Barbarians.
#pragma once

#include "rules/player.h"
#include "ui/call.h"

void DoLandPhase(TCall& ACall, TVarkandPlayer& P);
void DoGrainPhase(TCall& ACall, TVarkandPlayer& P);
