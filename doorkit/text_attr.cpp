#include "doorkit/text_attr.h"

namespace {

uint8_t gTextAttr = 7;

}  // namespace

uint8_t GetTextAttr() {
  return gTextAttr;
}

void SetTextAttr(uint8_t AAttr) {
  gTextAttr = AAttr;
}

void SetTextColour(uint8_t AColour) {
  gTextAttr = static_cast<uint8_t>((gTextAttr & 0x70) | (AColour & 0x8F));
}

void SetTextBackground(uint8_t AColour) {
  gTextAttr = static_cast<uint8_t>((gTextAttr & 0x8F) | ((AColour << 4) & 0x70));
}
