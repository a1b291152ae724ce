// The Wall: the last ten messages rulers wrote, shown oldest first. By their
// WallAccess, callers read it (1), write on it (2), write anonymously (3) and
// see who wrote the anonymous messages (4 and more).
#pragma once
#include <cstddef>
#include <string>

#include "rules/player.h"
#include "rules/wall_file.h"
#include "ui/call.h"

constexpr size_t MAX_MSG_LEN = 300;
constexpr size_t kMinMessageLength = 10;

// Shows the Wall and, with access 2 or more, offers to write on it.
void DoWall(TCall& ACall, const TVarkandPlayer& APlayer);
