/*
 * Changes one part of the attribute byte, keeping the rest.
 */
#include "doorkit/text_attr.h"

void TTextAttr::SetColour(uint8_t AColour) {
  FAttr = static_cast<uint8_t>((FAttr & 0x70) | (AColour & 0x8F));
}

void TTextAttr::SetBackground(uint8_t AColour) {
  // 0x17 with background 4 gives 0x47.
  FAttr = static_cast<uint8_t>((FAttr & 0x8F) | ((AColour << 4) & 0x70));
}
