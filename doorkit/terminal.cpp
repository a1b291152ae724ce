/*
 * Sends bytes to the caller through the door's transport, taking escape sequences out for a caller
 * without ANSI. It keeps in Screen.Line what the current screen line shows, so it can be drawn
 * again. The colour calls update the tracked attribute first and then build their sequences from
 * it.
 */
#include "doorkit/terminal.h"

#include "doorkit/ansi.h"
#include "platform/clock.h"

namespace {

// A line longer than this is not remembered (nothing normal comes close).
constexpr size_t kLineMemory = 4096;

// Keeps what follows the later of the last line break and the last clear-screen sequence. "ab\ncd"
// gives "cd", while "xy" with neither is appended to what the line already holds.
void RememberLine(std::string& line, const std::string& sent) {
  const auto lineBreak = sent.rfind('\n');
  const auto clear = sent.rfind(AnsiClrScr());
  size_t from = 0;
  if (lineBreak != std::string::npos) from = lineBreak + 1;
  if (clear != std::string::npos && clear + AnsiClrScr().size() > from) {
    from = clear + AnsiClrScr().size();
  }
  if (from > 0) line.clear();
  line.append(sent, from, std::string::npos);
  // An overlong line is forgotten entirely rather than cut short.
  if (line.size() > kLineMemory) line.clear();
}

}  // namespace

bool DoorCallerHasAnsi(const TDoor& ADoor) {
  return ADoor.DoorDropInfo.Emulation == etANSI;
}

void DoorWriteRaw(TDoor& ADoor, const std::string& ABytes) {
  const std::string bytes = DoorCallerHasAnsi(ADoor) ? ABytes : StripAnsiSequences(ABytes);
  // Nothing is sent or remembered when stripping left no bytes.
  if (bytes.empty()) return;
  RememberLine(ADoor.Screen.Line, bytes);
  ADoor.Transport().Send(bytes);
}

std::string DoorLineSoFar(const TDoor& ADoor) {
  return ADoor.Screen.Line;
}

void DoorFlush(TDoor& ADoor) {
  ADoor.Transport().Flush();
}

void DoorDelay(TDoor& ADoor, int64_t AMs) {
  DoorFlush(ADoor);
  SleepMs(AMs);
}

void DoorClrScr(TDoor& ADoor) {
  DoorWriteRaw(ADoor, AnsiClrScr());
}

void DoorTextAttr(TDoor& ADoor, uint8_t AAttr) {
  ADoor.Screen.Attr.Set(AAttr);
  // The sequence is built from the tracked attribute after it took the new value.
  DoorWriteRaw(ADoor, AnsiTextAttr(AAttr, ADoor.Screen.Attr.Get()));
}

void DoorTextBackground(TDoor& ADoor, uint8_t AColour) {
  ADoor.Screen.Attr.SetBackground(AColour);
  DoorWriteRaw(ADoor, AnsiTextBackground(AColour));
}

void DoorTextColourAndBlink(TDoor& ADoor, uint8_t AColour, bool ABlink) {
  ADoor.Screen.Attr.SetColour(AColour);
  const uint8_t tracked = ADoor.Screen.Attr.Get();
  DoorWriteRaw(ADoor, AnsiTextColour(AColour, tracked));
  DoorWriteRaw(ADoor, AnsiBlink(ABlink, tracked));
}

void DoorCursorDown(TDoor& ADoor, uint8_t ACount) {
  DoorWriteRaw(ADoor, AnsiCursorDown(ACount));
}

void DoorCursorLeft(TDoor& ADoor, uint8_t ACount) {
  DoorWriteRaw(ADoor, AnsiCursorLeft(ACount));
}

bool DoorCarrier(TDoor& ADoor) {
  // Console mode counts as connected without asking the transport.
  return ADoor.StdIO || ADoor.Transport().Carrier();
}
