#include "year/trading.h"

void DoLandPhase() {}
void DoGrainPhase() {}
