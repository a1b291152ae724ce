// The crash table: kill -9 at random moments of every kind of write.
#pragma once
#include <string>

bool RunCrashTable(const std::string& ABinary, int ARuns, bool AKeep);
