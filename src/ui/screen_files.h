// Screen files from the screens directory, shown to the caller.
#pragma once
#include <cstdint>
#include <string>

#include "ui/call.h"

// Shows the screen file (its ".ans" form when there is one). A missing file
// is reported to the caller in one line with the screen's name; the sysop
// gets the directory searched (local console in socket mode, and the error
// log), once per screen in a call. With APause, waits for a key afterwards.
// True when the file was shown.
bool DisplayVrkFile(TCall& ACall, const std::string& AName, bool APause);
// Shows the screen file APageSize lines at a time (at least 4), asking
// between pages; Q stops.
void DisplayVrkFilePaged(TCall& ACall, const std::string& AName, int32_t APageSize);
void PressAnyKey(TTerminal& ATerm);
