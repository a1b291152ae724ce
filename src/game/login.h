// The door kit for a caller's visit: starting it, the local login, ending it;
// and the names a caller may not log in under.
#pragma once
#include <string>
#include <vector>

// Starts the door kit for the command line (a game run only).
void StartGameDoor(const std::vector<std::string>& AArgs);
// Shuts the door kit down when StartGameDoor started it.
void EndGameDoor();
// True, once the caller has been told why, when AAlias leads to the player
// file of a ruler on the roster under a name that differs in more than letter
// case and surrounding blanks ("Joe/Bob" when "Joe_Bob" plays): that realm is
// not the caller's to enter.
bool RefusedAsAnotherRulersName(const std::string& AAlias);
// Asks the sysop at the local console for a name; "SYSOP" when left blank.
void VarkandLocalLogin();
