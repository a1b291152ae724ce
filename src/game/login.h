// The names a caller may not log in under. (Starting the door for a visit
// is in game_door.h.)
#pragma once
#include <string>

// The ruler on the roster whose player file AAlias leads to under a name
// that differs in more than letter case and surrounding blanks ("Joe_Bob"
// for "Joe/Bob"): that realm is not the caller's to enter. Empty when none.
std::string RulerOfAnotherName(const std::string& AAlias);
// Tells the caller that the name is refused for being too close to AHolder's.
void TellNameTooClose(const std::string& AHolder);
