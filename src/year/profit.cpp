#include "year/profit.h"

void DoProfitLoss(TVarkandPlayer&, int32_t, bool) {}
std::string RightJust(int64_t AValue, int32_t) { return std::to_string(AValue); }
