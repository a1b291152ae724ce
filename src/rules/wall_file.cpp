/*
 * Converts between the Wall file's text and its slot array, alternating body and author lines, and
 * builds the starting Wall.
 */
#include "rules/wall_file.h"

#include "platform/file_ops.h"
#include "platform/text.h"

TWallSlots ParseWall(const std::string& AText) {
  const std::vector<std::string> lines = SplitLines(AText);
  TWallSlots slots;
  for (size_t i = 0; i < lines.size() && i / 2 < WALL_SLOTS; ++i) {
    (i % 2 == 0 ? slots[i / 2].Body : slots[i / 2].Author) = lines[i];
  }
  return slots;
}

std::string WallFileText(const TWallSlots& ASlots) {
  std::string text;
  for (const TWallSlot& slot : ASlots)
    text += OneLine(slot.Body) + "\n" + OneLine(slot.Author) + "\n";
  return text;
}

TWallSlots DefaultWall() {
  TWallSlots slots;
  slots[0] = {"Live long and conquer!", "Zanth Orrel"};
  return slots;
}
