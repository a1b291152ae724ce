// Choosing another ruler from the roster, for an attack or a curse.
#pragma once
#include <string>

#include "rules/record_store.h"
#include "ui/call.h"

// Lists the other rulers (never a realm whose player file is the chooser's
// own) and returns the chosen name (as the roster spells it, trimmed) in
// AResult; false, with AResult empty, when none was chosen.
bool PickTarget(TCall& ACall, const std::string& ACurrentPlayerName, std::string& AResult);

// Finds AName's realm on the roster (its player file's first line there) and
// loads that ruler's record under the roster's spelling, AResolvedName.
bool LoadEnemy(const std::string& APlayersDir, const std::string& ADataDir,
               const std::string& AName, TPlayerRecord& AEnemy, std::string& AResolvedName);
