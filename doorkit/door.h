// The whole door kit a program uses: the door and its start-up, the
// handlers, the terminal, output and input, and the caller's terminal as
// features see it.
#pragma once

#include "doorkit/command_line.h"
#include "doorkit/door_session.h"
#include "doorkit/door_startup.h"
#include "doorkit/door_terminal.h"
#include "doorkit/hooks.h"
#include "doorkit/input.h"
#include "doorkit/output.h"
