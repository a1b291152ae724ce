// The Wall: the last ten messages rulers wrote, shown oldest first. By their
// WallAccess, callers read it (1), write on it (2), write anonymously (3) and
// see who wrote the anonymous messages (4 and more).
#pragma once
#include <array>
#include <cstddef>
#include <string>

#include "rules/player.h"
#include "ui/call.h"

constexpr int WALL_SLOTS = 10;
constexpr size_t MAX_MSG_LEN = 300;
constexpr size_t kMinMessageLength = 10;

struct TWallSlot {
  std::string Body;               // empty: the slot is free
  std::string Author = "Nobody";  // a name, "*" and a name when anonymous, or "Nobody"
};
// Slot 0 holds the newest message.
using TWallSlots = std::array<TWallSlot, WALL_SLOTS>;

// The slots of a Wall file: a body line and an author line for each slot in
// turn; slots past the end of the text stay free.
TWallSlots ParseWall(const std::string& AText);
// The file's text: twenty lines, each ending with LF.
std::string WallFileText(const TWallSlots& ASlots);

// Shows the Wall and, with access 2 or more, offers to write on it.
void DoWall(TCall& ACall, const TVarkandPlayer& APlayer);
