// ANSI escape sequence builders. Each returns the sequence and has no other
// effect; colours are PC colour indices (0..15). ATracked is the text
// attribute the terminal is in once the sequence has been sent (a dark
// colour, and the end of blinking, carry its background along).
#pragma once
#include <cstdint>
#include <string>

std::string AnsiTextColour(uint8_t AColour, uint8_t ATracked);
std::string AnsiTextBackground(uint8_t AColour);
std::string AnsiTextAttr(uint8_t AAttr, uint8_t ATracked);
std::string AnsiBlink(bool ABlink, uint8_t ATracked);
std::string AnsiClrScr();
std::string AnsiGotoXY(uint8_t AX, uint8_t AY);
std::string AnsiCursorDown(uint8_t ACount);
std::string AnsiCursorLeft(uint8_t ACount);

// The text as a terminal without ANSI support should get it: control
// sequences (ESC "[", parameters, a final byte from "@" to "~") and other
// escapes (ESC and one byte) are removed, everything else is kept. An
// erase-display sequence (ESC "[2J") becomes a line break, so a cleared
// screen still leaves a blank line. A sequence cut off at the end of the
// text is removed as far as it goes.
std::string StripAnsiSequences(const std::string& AText);
