#include "stress/hangup.h"

bool RunHangupTable(const std::string&, bool) { return false; }
