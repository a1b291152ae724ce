#include "doorkit/ansi.h"

#include "doorkit/crt.h"

namespace {

// PC colour order (black, blue, green, cyan, red, magenta, brown, grey) to
// ANSI order (black, red, green, yellow, blue, magenta, cyan, white).
constexpr int AnsiColours[8] = {0, 4, 2, 6, 1, 5, 3, 7};

const std::string kCsi = "\x1b[";

}  // namespace

std::string AnsiTextColour(uint8_t AColour) {
  while (AColour > 15) AColour -= 16;
  if (AColour < 8) {
    return kCsi + "0;" + std::to_string(30 + AnsiColours[AColour]) + "m" +
           AnsiTextBackground(static_cast<uint8_t>(GetTextAttr() >> 4));
  }
  return kCsi + "1;" + std::to_string(30 + AnsiColours[AColour - 8]) + "m";
}

std::string AnsiTextBackground(uint8_t AColour) {
  while (AColour > 7) AColour -= 8;
  return kCsi + std::to_string(40 + AnsiColours[AColour]) + "m";
}

std::string AnsiTextAttr(uint8_t AAttr) {
  return AnsiTextColour(AAttr & 15) + AnsiTextBackground(static_cast<uint8_t>(AAttr >> 4));
}

std::string AnsiBlink(bool ABlink) {
  if (ABlink) return kCsi + "5m";
  return kCsi + "0m" + AnsiTextBackground(static_cast<uint8_t>(GetTextAttr() >> 4)) +
         AnsiTextColour(GetTextAttr() & 15);
}

std::string AnsiClrScr() {
  return kCsi + "2J" + AnsiGotoXY(1, 1);
}

std::string AnsiGotoXY(uint8_t AX, uint8_t AY) {
  return kCsi + std::to_string(AY) + ";" + std::to_string(AX) + "f";
}

std::string AnsiCursorDown(uint8_t ACount) {
  return kCsi + std::to_string(ACount) + "B";
}

std::string AnsiCursorLeft(uint8_t ACount) {
  return kCsi + std::to_string(ACount) + "D";
}
