// The tracked text attribute (PC layout: bits 0-3 foreground, 4-6
// background, 7 blink): the colour the caller's terminal and the local
// console are in, which the colour sequences build on.
#pragma once
#include <cstdint>

uint8_t GetTextAttr();
void SetTextAttr(uint8_t AAttr);
// Keeps the background; the blink bit comes from AColour.
void SetTextColour(uint8_t AColour);
void SetTextBackground(uint8_t AColour);
