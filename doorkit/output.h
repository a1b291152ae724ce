// Output to the caller with pipe and backtick colour codes. The terminal's
// own calls (raw bytes, colour and cursor control, flushing) are in
// terminal.h, which this header brings in.
#pragma once
#include <string>

#include "doorkit/terminal.h"

// Output may be held back and sent in one piece: it is sent before every wait
// for a key, every pause, and when the connection is closed.
void DoorWrite(TDoor& ADoor, const std::string& AText);
void DoorWriteLn(TDoor& ADoor, const std::string& AText = std::string());
// Sends a text file line by line; no line break after the last line.
void DoorDisplayFile(TDoor& ADoor, const std::string& AFileName);
