// Small text helpers shared by the game's reports.
#pragma once
#include <cstdint>
#include <string>

// "" when ACount is 1, otherwise "s".
std::string Plurals(int64_t ACount);
// "was" when ACount is 1, otherwise "were".
std::string WasWere(int64_t ACount);
// Now as "mmm dd  h:nn AM/PM", the stamp that begins a logged event's line.
std::string Timestamp();
