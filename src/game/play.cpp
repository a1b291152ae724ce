#include "doorkit/door.h"
#include "drivers.h"

void PlayGame() { DoorWriteLn("|0E[The game is not available in this version yet]|07"); }
