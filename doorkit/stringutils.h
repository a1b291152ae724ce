// Pipe-code translation; the plain text helpers come from the platform.
#pragma once
#include <cstdint>
#include <string>

#include "platform/text.h"

// "|" + two hex digits becomes the ANSI sequence of that PC attribute, built
// on the tracked attribute ATracked (which the translation leaves as it is).
std::string PipeToAnsi(const std::string& AText, uint8_t ATracked);
