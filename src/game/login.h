// The door kit for a caller's visit: starting it, the local login, ending it;
// and the names a caller may not log in under.
#pragma once
#include <string>
#include <vector>

// Starts the door kit for the command line (a game run only).
void StartGameDoor(const std::vector<std::string>& AArgs);
// Shuts the door kit down when StartGameDoor started it.
void EndGameDoor();
// The ruler on the roster whose player file AAlias leads to under a name
// that differs in more than letter case and surrounding blanks ("Joe_Bob"
// for "Joe/Bob"): that realm is not the caller's to enter. Empty when none.
std::string RulerOfAnotherName(const std::string& AAlias);
// Tells the caller that the name is refused for being too close to AHolder's.
void TellNameTooClose(const std::string& AHolder);
// Asks the sysop at the local console for a name; "SYSOP" when left blank.
void VarkandLocalLogin();
