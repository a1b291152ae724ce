#include "doorkit/door.h"
#include "drivers.h"

// Placeholder until the visit lands.
void PlayGame() { DoorWriteLn("|0E[The game is not available in this version yet]|07"); }
