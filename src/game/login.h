// The door kit for a caller's visit: starting it, the local login, ending it.
#pragma once
#include <string>
#include <vector>

// Starts the door kit for the command line (a game run only).
void StartGameDoor(const std::vector<std::string>& AArgs);
// Shuts the door kit down when StartGameDoor started it.
void EndGameDoor();
// Asks the sysop at the local console for a name; "SYSOP" when left blank.
void VarkandLocalLogin();
