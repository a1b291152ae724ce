// The door's start-up and shutdown: reading the command line, choosing the
// connection, opening it, and closing it again.
#pragma once

#include "doorkit/door_session.h"

// Reads the door's command line (ADoor.CommandLine), fills its drop info and
// connects the caller; or ends the program after a message. The door's
// handlers decide what the kit cannot (see TDoorHandlers).
void DoorStartup(TDoor& ADoor);
void DoorShutdown(TDoor& ADoor);
void DoorClose(TDoor& ADoor, bool ADisconnect);
bool DoorOpenComm(TDoor& ADoor);
