#include "year/harvest.h"

int64_t ComputeHarvest(const TVarkandPlayer&, int32_t) { return 0; }
bool RunHarvest() { return true; }
int64_t DoFeedPhase(int64_t, int32_t, const std::string&, const std::string&) { return 0; }
void DoFeedPeople() {}
void DoFeedArmy() {}
void DoPopulation() {}
