// The names a caller may not log in under. (Starting the door for a visit
// is in game_door.h.)
#pragma once
#include <string>

#include "doorkit/caller_terminal.h"

// The ruler on the roster whose player file AAlias leads to under a name
// (in the roster of ADataDir) that differs in more than letter case and surrounding blanks
// ("Joe_Bob" for "Joe/Bob"): that realm is not the caller's to enter. Empty when none.
std::string RulerOfAnotherName(const std::string& ADataDir, const std::string& AAlias);
// Tells the caller that the name is refused for being too close to AHolder's.
void TellNameTooClose(TTerminal& ATerm, const std::string& AHolder);
// True for a name a new realm may not be founded under: it holds the mark
// that sets a ruler's name apart from another board's ("Bob@Ice Castle").
// Rulers already on the roster keep their names.
bool HoldsBoardMark(const std::string& AAlias);
// Tells the caller that a new realm cannot take that name.
void TellNameHoldsBoardMark(TTerminal& ATerm);
