// Pipe-code translation; the plain text helpers come from the platform.
#pragma once
#include <string>

#include "platform/text.h"

// "|" + two hex digits becomes the ANSI sequence of that PC attribute.
std::string PipeToAnsi(const std::string& AText);
