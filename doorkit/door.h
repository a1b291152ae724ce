// The whole door kit a program uses: the door and its start-up, the
// handlers, the terminal, output and input, and the caller's terminal as
// features see it. While features still take the old path it also brings
// in current_door.h, whose old names are macros: the kit itself and the
// program's start-up include the kit's headers they use instead.
#pragma once

#include "doorkit/command_line.h"
#include "doorkit/door_session.h"
#include "doorkit/door_startup.h"
#include "doorkit/door_terminal.h"
#include "doorkit/hooks.h"
#include "doorkit/input.h"
#include "doorkit/output.h"
// Last: see above.
#include "doorkit/current_door.h"
