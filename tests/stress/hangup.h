// The hang-up table: the caller goes away at every kind of prompt.
#pragma once
#include <string>

#include "rules/player.h"

bool RunHangupTable(const std::string& ABinary, bool AFull);

// A realm strong enough to attack: the army outlasts a year's disasters and
// the grain feeds it.
TVarkandPlayer ArmedRealm(const std::string& AName);
