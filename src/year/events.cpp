#include "year/events.h"

void InitEventTable() {}
int32_t EventCount() { return 27; }
void TriggerRandomEvent(TVarkandPlayer&) {}
void DisasterKill(TVarkandPlayer&) {}
void RunSlaveTrader(TVarkandPlayer&) {}
