// The door kit's start-up and shutdown. This header brings in the whole
// kit a program uses: the session state, the command line, the hooks, the
// terminal, output and input.
#pragma once

#include "doorkit/command_line.h"
#include "doorkit/door_session.h"
#include "doorkit/hooks.h"
#include "doorkit/input.h"
#include "doorkit/output.h"

void DoorStartup();
void DoorShutdown();
void DoorClose(bool ADisconnect);
bool DoorOpenComm();

// Puts every global of the kit back to its initial value (tests).
void DoorResetState();
