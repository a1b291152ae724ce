// The hang-up table: the caller goes away at every kind of prompt.
#pragma once
#include <string>

bool RunHangupTable(const std::string& ABinary, bool AFull);
