// What the four honour-roll boards share: their files ("VRK.TOP10.1" to
// "VRK.TOP10.4" in the data directory), the whole-file write of one, and the
// place column of their lines.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The name of board ABoard (1 to 4), and its file in the data directory.
std::string BoardName(int ABoard);
std::string BoardPath(const std::string& ALogsDir, int ABoard);

// Replaces a board file whole, in CR LF lines. A failure is logged and
// counted (maint_log.h); false then.
bool WriteBoard(const std::string& APath, const std::vector<std::string>& ALines);

// A number right-aligned in two places (wider when it needs more).
std::string Place(int64_t APlace);
