#include "stress/crash.h"

bool RunCrashTable(const std::string&, int, bool) { return false; }
