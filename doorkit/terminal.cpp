#include "doorkit/terminal.h"

#include "doorkit/ansi.h"
#include "doorkit/door_session.h"
#include "doorkit/text_attr.h"
#include "doorkit/transport.h"
#include "platform/clock.h"

namespace {

// A line longer than this is not remembered (nothing normal comes close).
constexpr size_t kLineMemory = 4096;

// What was sent since the last line break or clear screen.
std::string gLine;

void RememberLine(const std::string& sent) {
  const auto lineBreak = sent.rfind('\n');
  const auto clear = sent.rfind(AnsiClrScr());
  size_t from = 0;
  if (lineBreak != std::string::npos) from = lineBreak + 1;
  if (clear != std::string::npos && clear + AnsiClrScr().size() > from) {
    from = clear + AnsiClrScr().size();
  }
  if (from > 0) gLine.clear();
  gLine.append(sent, from, std::string::npos);
  if (gLine.size() > kLineMemory) gLine.clear();
}

}  // namespace

bool DoorCallerHasAnsi() {
  return DoorDropInfo.Emulation == etANSI;
}

void DoorWriteRaw(const std::string& ABytes) {
  const std::string bytes = DoorCallerHasAnsi() ? ABytes : StripAnsiSequences(ABytes);
  if (bytes.empty()) return;
  RememberLine(bytes);
  DoorTransport().Send(bytes);
}

std::string DoorLineSoFar() {
  return gLine;
}

void DoorOutputResetState() {
  gLine.clear();
}

void DoorFlush() {
  DoorTransport().Flush();
}

void DoorDelay(int64_t AMs) {
  DoorFlush();
  SleepMs(AMs);
}

void DoorClrScr() {
  DoorWriteRaw(AnsiClrScr());
}

void DoorTextAttr(uint8_t AAttr) {
  SetTextAttr(AAttr);
  DoorWriteRaw(AnsiTextAttr(AAttr));
}

void DoorTextBackground(uint8_t AColour) {
  SetTextBackground(AColour);
  DoorWriteRaw(AnsiTextBackground(AColour));
}

void DoorTextColourAndBlink(uint8_t AColour, bool ABlink) {
  SetTextColour(AColour);
  DoorWriteRaw(AnsiTextColour(AColour));
  DoorWriteRaw(AnsiBlink(ABlink));
}

void DoorCursorDown(uint8_t ACount) {
  DoorWriteRaw(AnsiCursorDown(ACount));
}

void DoorCursorLeft(uint8_t ACount) {
  DoorWriteRaw(AnsiCursorLeft(ACount));
}

bool DoorCarrier() {
  return StdIO || DoorTransport().Carrier();
}
