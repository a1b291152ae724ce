// The tracked text attribute (PC layout: bits 0-3 foreground, 4-6
// background, 7 blink): the colour the caller's terminal and the local
// console are in, which the colour sequences build on.
#pragma once
#include <cstdint>

class TTextAttr {
 public:
  uint8_t Get() const { return FAttr; }
  void Set(uint8_t AAttr) { FAttr = AAttr; }
  // Keeps the background; the blink bit comes from AColour.
  void SetColour(uint8_t AColour);
  void SetBackground(uint8_t AColour);

 private:
  uint8_t FAttr = 7;
};
