// The Wall's file ("Vrk.Wall" in the data directory): the last ten messages
// rulers wrote, read by the Wall's screen and by the web pages.
#pragma once
#include <array>
#include <string>

constexpr int WALL_SLOTS = 10;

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
// The Wall a board starts with, before anyone wrote on it.
TWallSlots DefaultWall();
