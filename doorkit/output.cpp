/*
 * Turns text with pipe and backtick colour codes into terminal output. DoorWrite translates pipe
 * codes to ANSI first, when the session enables them and the text holds a '|'. It then hands text
 * with backtick codes to WriteWithBacktickCodes, which sends the plain runs back through DoorWrite
 * and performs each code through the terminal calls. All other text goes straight to DoorWriteRaw.
 * DoorDisplayFile sends a file's lines down the same path.
 */
#include "doorkit/output.h"

#include "doorkit/keyboard.h"
#include "doorkit/stringutils.h"
#include "platform/files.h"

namespace {

const std::string kCrLf = "\r\n";

// Colour codes of the backtick family: "`1".."`9", "`0", "`!".."`%", "`*".
bool BacktickColour(char code, uint8_t& colour) {
  // "`1".."`9" give colours 1..9, e.g. '5' - '0' = 5.
  if (code >= '1' && code <= '9') {
    colour = static_cast<uint8_t>(code - '0');
    return true;
  }
  // The position in kHigh is added to 10, so '0' gives 10 and '%' gives 15.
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

// The prompt shows eight visible characters ("  <MORE>"), so eight backspaces, eight spaces and
// eight more backspaces erase it after any key and leave the cursor where it began.
void MorePrompt(TDoor& door) {
  DoorWrite(door, "`r0  `2<`0MORE`2>");
  DoorReadKey(door);
  DoorWrite(door, "\b\b\b\b\b\b\b\b        \b\b\b\b\b\b\b\b");
}

// Performs the two-character code "`" + code; unknown codes do nothing.
void RunBacktickCode(TDoor& door, char code) {
  uint8_t colour = 0;
  if (BacktickColour(code, colour)) {
    DoorTextColourAndBlink(door, colour, false);
    return;
  }
  switch (code) {
    case 'b':
      DoorTextColourAndBlink(door, 4, true);
      break;
    case 'y':
      DoorTextColourAndBlink(door, 14, true);
      break;
    // Resets to attribute 7 before clearing, so the cleared screen does not keep a coloured
    // background.
    case 'c':
      DoorTextAttr(door, 7);
      DoorClrScr(door);
      DoorWrite(door, kCrLf + kCrLf);
      break;
    case 'd':
      DoorWrite(door, "\b");
      break;
    case 'x':
      DoorWrite(door, " ");
      break;
    case '\\':
      DoorWrite(door, kCrLf);
      break;
    case 'l':
      DoorDelay(door, 500);
      break;
    case 'w':
      DoorDelay(door, 100);
      break;
    case 'k':
      MorePrompt(door);
      break;
    case '|':
      // A spinner built from backtick codes: each frame is followed by a 100 ms pause and a
      // backspace, and the last blank and backspace erase it.
      DoorWrite(door, "|`w`d\\`w`d-`w`d/`w`d|`w`d\\`w`d-`w`d/`w`d|`w`d `d");
      break;
    default:
      break;
  }
}

// Performs the backtick code that starts at text[at] and returns where the
// text goes on. "`r" takes one more character, a background colour.
size_t RunBacktickCodeAt(TDoor& door, const std::string& text, size_t at) {
  // A backtick as the last character is dropped, and returning the text's size ends the walk.
  if (at + 1 >= text.size()) return text.size();
  const char code = text[at + 1];
  if (code != 'r') {
    RunBacktickCode(door, code);
    return at + 2;
  }
  // A background digit outside '0'..'7' is still consumed but ignored, e.g. "`r9" skips three
  // characters.
  if (at + 2 >= text.size()) return text.size();
  const char colour = text[at + 2];
  if (colour >= '0' && colour <= '7') DoorTextBackground(door, static_cast<uint8_t>(colour - '0'));
  return at + 3;
}

// Writes text piece by piece, performing its backtick codes between pieces.
// The text is walked once, never shortened from the front, so its cost
// grows with its length alone.
void WriteWithBacktickCodes(TDoor& door, const std::string& text) {
  size_t at = 0;
  while (at < text.size()) {
    if (text[at] == '`') {
      at = RunBacktickCodeAt(door, text, at);
      continue;
    }
    // The run up to the next backtick holds none, so DoorWrite sends it without coming back here.
    size_t next = text.find('`', at);
    if (next == std::string::npos) next = text.size();
    DoorWrite(door, text.substr(at, next - at));
    at = next;
  }
}

}  // namespace

void DoorWrite(TDoor& ADoor, const std::string& AText) {
  std::string text = AText;
  const TDoorSession& session = ADoor.DoorSession;
  // A pipe code needs three characters and a backtick code two, so shorter texts skip the scans.
  if (session.PipeWrite && text.size() >= 3 && text.find('|') != std::string::npos) {
    text = PipeToAnsi(text, ADoor.Screen.Attr.Get());
  }
  if (session.GravWrite && text.size() >= 2 && text.find('`') != std::string::npos) {
    WriteWithBacktickCodes(ADoor, text);
    return;
  }
  DoorWriteRaw(ADoor, text);
}

void DoorWriteLn(TDoor& ADoor, const std::string& AText) {
  DoorWrite(ADoor, AText + kCrLf);
}

void DoorDisplayFile(TDoor& ADoor, const std::string& AFileName) {
  std::vector<std::string> lines;
  // A read error is shown to the caller, who must press a key, and is not passed on.
  try {
    lines = SplitLines(ReadFileBytes(AFileName));
  } catch (const EFileError& e) {
    DoorWriteLn(ADoor, "Error reading \"" + AFileName + "\": " + e.Reason());
    DoorWriteLn(ADoor, "Hit a key to continue");
    DoorReadKey(ADoor);
    return;
  }
  for (size_t i = 0; i < lines.size(); ++i) {
    DoorWrite(ADoor, lines[i]);
    // The break goes only between lines, so the last line ends without one.
    if (i + 1 < lines.size()) DoorWriteLn(ADoor);
  }
}
