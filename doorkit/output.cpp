#include "doorkit/output.h"

#include "doorkit/door_session.h"
#include "doorkit/keyboard.h"
#include "doorkit/stringutils.h"
#include "platform/files.h"

namespace {

const std::string kCrLf = "\r\n";

// Colour codes of the backtick family: "`1".."`9", "`0", "`!".."`%", "`*".
bool BacktickColour(char code, uint8_t& colour) {
  if (code >= '1' && code <= '9') {
    colour = static_cast<uint8_t>(code - '0');
    return true;
  }
  static const std::string kHigh = "0!@#$%";  // colours 10..15
  auto pos = kHigh.find(code);
  if (pos != std::string::npos) {
    colour = static_cast<uint8_t>(10 + pos);
    return true;
  }
  if (code == '*') {
    colour = 0;
    return true;
  }
  return false;
}

void MorePrompt() {
  DoorWrite("`r0  `2<`0MORE`2>");
  DoorReadKey();
  DoorWrite("\b\b\b\b\b\b\b\b        \b\b\b\b\b\b\b\b");
}

// Performs the two-character code "`" + code; unknown codes do nothing.
void RunBacktickCode(char code) {
  uint8_t colour = 0;
  if (BacktickColour(code, colour)) {
    DoorTextColourAndBlink(colour, false);
    return;
  }
  switch (code) {
    case 'b':
      DoorTextColourAndBlink(4, true);
      break;
    case 'y':
      DoorTextColourAndBlink(14, true);
      break;
    case 'c':
      DoorTextAttr(7);
      DoorClrScr();
      DoorWrite(kCrLf + kCrLf);
      break;
    case 'd':
      DoorWrite("\b");
      break;
    case 'x':
      DoorWrite(" ");
      break;
    case '\\':
      DoorWrite(kCrLf);
      break;
    case 'l':
      DoorDelay(500);
      break;
    case 'w':
      DoorDelay(100);
      break;
    case 'k':
      MorePrompt();
      break;
    case '|':
      DoorWrite("|`w`d\\`w`d-`w`d/`w`d|`w`d\\`w`d-`w`d/`w`d|`w`d `d");
      break;
    default:
      break;
  }
}

// Performs the backtick code that starts at text[at] and returns where the
// text goes on. "`r" takes one more character, a background colour.
size_t RunBacktickCodeAt(const std::string& text, size_t at) {
  if (at + 1 >= text.size()) return text.size();
  const char code = text[at + 1];
  if (code != 'r') {
    RunBacktickCode(code);
    return at + 2;
  }
  if (at + 2 >= text.size()) return text.size();
  const char colour = text[at + 2];
  if (colour >= '0' && colour <= '7') DoorTextBackground(static_cast<uint8_t>(colour - '0'));
  return at + 3;
}

// Writes text piece by piece, performing its backtick codes between pieces.
// The text is walked once, never shortened from the front, so its cost
// grows with its length alone.
void WriteWithBacktickCodes(const std::string& text) {
  size_t at = 0;
  while (at < text.size()) {
    if (text[at] == '`') {
      at = RunBacktickCodeAt(text, at);
      continue;
    }
    size_t next = text.find('`', at);
    if (next == std::string::npos) next = text.size();
    DoorWrite(text.substr(at, next - at));
    at = next;
  }
}

}  // namespace

void DoorWrite(const std::string& AText) {
  std::string text = AText;
  if (DoorSession.PipeWrite && text.size() >= 3 && text.find('|') != std::string::npos) {
    text = PipeToAnsi(text);
  }
  if (DoorSession.GravWrite && text.size() >= 2 && text.find('`') != std::string::npos) {
    WriteWithBacktickCodes(text);
    return;
  }
  DoorWriteRaw(text);
}

void DoorWriteLn(const std::string& AText) {
  DoorWrite(AText + kCrLf);
}

void DoorDisplayFile(const std::string& AFileName) {
  std::vector<std::string> lines;
  try {
    lines = SplitLines(ReadFileBytes(AFileName));
  } catch (const EFileError& e) {
    DoorWriteLn("Error reading \"" + AFileName + "\": " + e.Reason());
    DoorWriteLn("Hit a key to continue");
    DoorReadKey();
    return;
  }
  for (size_t i = 0; i < lines.size(); ++i) {
    DoorWrite(lines[i]);
    if (i + 1 < lines.size()) DoorWriteLn();
  }
}
