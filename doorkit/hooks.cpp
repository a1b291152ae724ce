#include "doorkit/hooks.h"

#include "doorkit/command_line.h"
#include "doorkit/crt.h"
#include "doorkit/terminal.h"
#include "platform/clock.h"
#include "platform/program_end.h"

namespace {

const std::string kCrLf = "\r\n";

// The caller's message of a default handler, a pause, the end. The kit's
// own text carries no colour codes, so it goes out as it is.
[[noreturn]] void ClosingMessage(TDoor& ADoor, const std::string& text) {
  DoorTextAttr(ADoor, 15);
  DoorClrScr(ADoor);
  DoorWriteRaw(ADoor, kCrLf);
  DoorWriteRaw(ADoor, text + kCrLf);
  DoorDelay(ADoor, kDoorClosingPauseMs);
  EndProgram(0);
}

}  // namespace

void DefaultOnUsage(TDoor& ADoor) {
  ADoor.Local.ClrScr();
  for (const auto& line : DoorUsageLines(ADoor.CommandLine)) ADoor.Local.Write(line + kCrLf);
  EndProgram(0);
}

void DefaultOnHangup(TDoor& ADoor) {
  ADoor.Screen.Attr.Set(15);
  ADoor.Local.SetColour(15);
  ADoor.Local.ClrScr();
  ADoor.Local.Write(kCrLf + "   Caller Dropped Carrier.  Returning To BBS..." + kCrLf);
  // The pause lets the player at the local console read the message. A
  // remote caller is gone, and a signal asks the door to end now, so the
  // BBS never waits on either.
  if (ADoor.LocalMode && !HangupSignalPending() && ADoor.Local.IsTerminal()) {
    SleepMs(kDoorClosingPauseMs);
  }
  EndProgram(0);
}

void DefaultOnTimeOut(TDoor& ADoor) {
  ClosingMessage(ADoor, "  Idle Time Limit Exceeded.  Returning To BBS...");
}

void DefaultOnTimeUp(TDoor& ADoor) {
  ClosingMessage(ADoor, "  Your Time Has Expired.  Returning To BBS...");
}

void TDoorHandlers::OnCLP(TDoor&, char, const std::string&) {}

bool TDoorHandlers::OnLocalLogin(TDoor&) {
  return false;
}

void TDoorHandlers::OnTimeOutWarning(TDoor&, uint8_t) {}

void TDoorHandlers::OnTimeUpWarning(TDoor&, uint8_t) {}

TDoorHandlers& DoorHandlers(TDoor& ADoor) {
  // The defaults keep no state, so one serves every door.
  static TDoorHandlers defaults;
  return ADoor.Handlers ? *ADoor.Handlers : defaults;
}
