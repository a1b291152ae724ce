// What the community commands share: a caller's text made into one line that
// is safe to store and to show to others.
#pragma once
#include <string>

// The text with every control byte (below 32, and 127) turned into a blank,
// so it stays one line in a file and cannot move another caller's cursor.
// Pipe colour codes and every other byte stay as they are.
std::string OneLine(const std::string& AText);
