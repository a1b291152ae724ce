// Screen files from the screens directory, shown to the caller.
#pragma once
#include <cstdint>
#include <string>

// Shows the screen file (its ".ans" form when there is one); a missing file
// is reported in one line. With APause, waits for a key afterwards.
void DisplayVrkFile(const std::string& AName, bool APause);
// Shows the screen file APageSize lines at a time (at least 4), asking
// between pages; Q stops.
void DisplayVrkFilePaged(const std::string& AName, int32_t APageSize);
void PressAnyKey();
