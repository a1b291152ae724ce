/*
 * Builds ANSI escape strings from PC colour indices, which the AnsiColours table maps to ANSI
 * order, and removes escapes for terminals without ANSI. StripAnsiSequences relies on EscapeEnd to
 * find where each escape stops.
 */
#include "doorkit/ansi.h"

#include "doorkit/keys.h"

namespace {

// PC colour order (black, blue, green, cyan, red, magenta, brown, grey) to
// ANSI order (black, red, green, yellow, blue, magenta, cyan, white).
constexpr int AnsiColours[8] = {0, 4, 2, 6, 1, 5, 3, 7};

const std::string kCsi = "\x1b[";

bool IsFinalByte(char c) {
  return c >= '@' && c <= '~';
}

// Where the escape that starts at AText[AAt] ends (one past its last byte).
size_t EscapeEnd(const std::string& AText, size_t AAt) {
  if (AAt + 1 >= AText.size()) return AText.size();
  // Any escape other than a control sequence is ESC plus exactly one byte.
  if (AText[AAt + 1] != '[') return AAt + 2;
  size_t end = AAt + 2;
  while (end < AText.size() && !IsFinalByte(AText[end])) ++end;
  // With no final byte before the end of the text, the escape runs to the end.
  return end < AText.size() ? end + 1 : end;
}

}  // namespace

std::string AnsiTextColour(uint8_t AColour, uint8_t ATracked) {
  while (AColour > 15) AColour -= 16;
  // Dark colours reset every attribute with "0;", so the tracked background is sent again. For
  // example, PC colour 4 gives ESC[0;31m followed by the background.
  if (AColour < 8) {
    return kCsi + "0;" + std::to_string(30 + AnsiColours[AColour]) + "m" +
           AnsiTextBackground(static_cast<uint8_t>(ATracked >> 4));
  }
  // Bright colours use bold over the dark colour eight lower. For example, PC colour 12 maps
  // through AnsiColours[4] = 1 to ESC[1;31m.
  return kCsi + "1;" + std::to_string(30 + AnsiColours[AColour - 8]) + "m";
}

std::string AnsiTextBackground(uint8_t AColour) {
  while (AColour > 7) AColour -= 8;
  return kCsi + std::to_string(40 + AnsiColours[AColour]) + "m";
}

std::string AnsiTextAttr(uint8_t AAttr, uint8_t ATracked) {
  return AnsiTextColour(AAttr & 15, ATracked) +
         AnsiTextBackground(static_cast<uint8_t>(AAttr >> 4));
}

std::string AnsiBlink(bool ABlink, uint8_t ATracked) {
  if (ABlink) return kCsi + "5m";
  // "0m" also clears the colours, so both are restored from ATracked.
  return kCsi + "0m" + AnsiTextBackground(static_cast<uint8_t>(ATracked >> 4)) +
         AnsiTextColour(ATracked & 15, ATracked);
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

std::string StripAnsiSequences(const std::string& AText) {
  // Text without ESC is returned unchanged, with no copy built.
  if (AText.find(kEsc) == std::string::npos) return AText;
  static const std::string kEraseDisplay = kCsi + "2J";
  std::string out;
  out.reserve(AText.size());
  size_t at = 0;
  while (at < AText.size()) {
    if (AText[at] != kEsc) {
      out.push_back(AText[at++]);
      continue;
    }
    const size_t end = EscapeEnd(AText, at);
    if (AText.compare(at, end - at, kEraseDisplay) == 0) out += "\r\n";
    at = end;
  }
  return out;
}
