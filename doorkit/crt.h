// The tracked text attribute (PC layout: bits 0-3 foreground, 4-6
// background, 7 blink) and the local console.
#pragma once
#include <cstdint>
#include <string>

uint8_t GetTextAttr();
void SetTextAttr(uint8_t AAttr);
// Keeps the background; the blink bit comes from AColour.
void SetTextColour(uint8_t AColour);
void SetTextBackground(uint8_t AColour);

// Writes bytes straight to standard output (the local console).
void ConsoleWrite(const std::string& bytes);
