// Land and grain trading with the Barbarians.
#pragma once

void DoLandPhase();
void DoGrainPhase();
