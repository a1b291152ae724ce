#include "doorkit/hooks.h"

#include "doorkit/command_line.h"
#include "doorkit/crt.h"
#include "doorkit/door_session.h"
#include "doorkit/terminal.h"
#include "platform/clock.h"
#include "platform/program_end.h"

TDoorCLPProc DoorOnCLP = nullptr;
TDoorProc DoorOnLocalLogin = nullptr;
TDoorProc DoorOnUsage = DefaultOnUsage;
TDoorProc DoorOnHangup = DefaultOnHangup;
TDoorProc DoorOnTimeOut = DefaultOnTimeOut;
TDoorMinutesProc DoorOnTimeOutWarning = nullptr;
TDoorProc DoorOnTimeUp = DefaultOnTimeUp;
TDoorMinutesProc DoorOnTimeUpWarning = nullptr;

namespace {

const std::string kCrLf = "\r\n";

// The caller's message of a default handler, a pause, the end. The kit's
// own text carries no colour codes, so it goes out as it is.
[[noreturn]] void ClosingMessage(const std::string& text) {
  DoorTextAttr(15);
  DoorClrScr();
  DoorWriteRaw(kCrLf);
  DoorWriteRaw(text + kCrLf);
  DoorDelay(kDoorClosingPauseMs);
  EndProgram(0);
}

}  // namespace

void DefaultOnUsage() {
  LocalClrScr();
  for (const auto& line : DoorUsageLines()) LocalWrite(line + kCrLf);
  EndProgram(0);
}

void DefaultOnHangup() {
  LocalTextAttr(15);
  LocalClrScr();
  LocalWrite(kCrLf + "   Caller Dropped Carrier.  Returning To BBS..." + kCrLf);
  // The pause lets the player at the local console read the message. A
  // remote caller is gone, and a signal asks the door to end now, so the
  // BBS never waits on either.
  if (DoorLocalMode() && !HangupSignalPending() && LocalConsoleIsTerminal()) {
    SleepMs(kDoorClosingPauseMs);
  }
  EndProgram(0);
}

void DefaultOnTimeOut() {
  ClosingMessage("  Idle Time Limit Exceeded.  Returning To BBS...");
}

void DefaultOnTimeUp() {
  ClosingMessage("  Your Time Has Expired.  Returning To BBS...");
}
