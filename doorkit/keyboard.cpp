#include "doorkit/keyboard.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <string>

#include "doorkit/crt.h"
#include "doorkit/door_session.h"
#include "doorkit/hooks.h"
#include "doorkit/keys.h"
#include "doorkit/terminal.h"
#include "doorkit/transport.h"
#include "platform/clock.h"
#include "platform/program_end.h"

namespace {

const std::string kCrLf = "\r\n";

// How long the rest of an escape sequence may take to arrive.
constexpr int64_t kEscapeWaitMs = 500;
// The periodic checks run at most this often.
constexpr int64_t kChecksEveryMs = 1000;
// The caller is warned once when the idle time left falls to this.
constexpr int32_t kIdleWarningSeconds = 60;
// ... and once each time their time left falls to one of these.
constexpr int32_t kTimeWarningSeconds[] = {300, 60};
constexpr int32_t kNoWarningYet = INT32_MAX;

// A byte read while decoding an escape sequence that belongs to the next key.
std::optional<uint8_t> gHeldByte;

// The warnings given: the idle one for the key whose time it counted from,
// the time ones down to the smallest threshold passed.
std::optional<int64_t> gIdleWarnedForKey;
int32_t gTimeWarnedAt = kNoWarningYet;

// What draws the line being edited again after a warning, if a line is.
TDoorLineRedraw* gLineRedraw = nullptr;

bool ByteWaiting() {
  return gHeldByte.has_value() || DoorTransport().CharAvail();
}

uint8_t TakeByte() {
  if (gHeldByte) {
    uint8_t b = *gHeldByte;
    gHeldByte.reset();
    return b;
  }
  return DoorTransport().ReadChar();
}

// The caller is gone: the hang-up hook, and the end of the program should
// the hook return, since no key can come any more.
[[noreturn]] void ConnectionLost() {
  if (DoorOnHangup) DoorOnHangup();
  EndProgram(0);
}

// The next threshold of the caller's time not yet warned of; 0 for none.
int32_t NextTimeWarning() {
  for (int32_t threshold : kTimeWarningSeconds) {
    if (threshold < gTimeWarnedAt) return threshold;
  }
  return 0;
}

// When (in clock milliseconds) the periodic checks next have something to
// do: a warning, the idle limit or the end of the caller's time, each only
// while a hook wants it. Empty when nothing will ever be due.
std::optional<int64_t> NextDueMillis() {
  std::optional<int64_t> due;
  auto consider = [&due](bool wanted, int64_t at) {
    if (wanted && (!due || at < *due)) due = at;
  };
  // Whole seconds are compared, truncated, so a limit of N seconds is
  // passed N * 1000 ms after its start.
  const int64_t key = DoorLastKey.Time.Millis;
  const int64_t idle = DoorSession.MaxIdle;
  if (DoorSession.DoIdleCheck) {
    consider(DoorOnTimeOutWarning && gIdleWarnedForKey != key,
             key + (idle - kIdleWarningSeconds) * 1000);
    consider(DoorOnTimeOut != nullptr, key + (idle + 1) * 1000);
  }
  const int64_t on = DoorSession.TimeOn.Millis;
  const int64_t granted = DoorDropInfo.MaxSeconds;
  consider(DoorOnTimeUp != nullptr, on + granted * 1000);
  const int32_t threshold = NextTimeWarning();
  consider(DoorOnTimeUpWarning && threshold > 0, on + (granted - threshold) * 1000);
  return due;
}

// Milliseconds a wait for a key may sleep before the periodic checks have
// something to do (never sooner than they may run again); -1 for no limit.
int64_t MsUntilDue() {
  if (!DoorSession.Events) return -1;
  const std::optional<int64_t> due = NextDueMillis();
  if (!due) return -1;
  const int64_t checksAllowed = DoorSession.EventsTime.Millis + kChecksEveryMs;
  return std::max<int64_t>(0, std::max(*due, checksAllowed) - Now().Millis);
}

// Returns once a key byte is waiting. Sleeps in the transport until a byte
// arrives, the connection drops, a signal comes or the checks have something
// to do; with no checks (console mode) it waits with no time limit.
void WaitForKey() {
  for (;;) {
    if (HangupSignalPending()) ConnectionLost();
    if (DoorKeyPressed()) return;
    TDoorTransport& transport = DoorTransport();
    if (!transport.Carrier()) ConnectionLost();  // nothing can arrive any more
    transport.WaitForInput(MsUntilDue());
  }
}

// Waits up to half a second for the byte after an ESC.
bool NextByteArrives() {
  DoorFlush();
  TDoorTransport& transport = DoorTransport();
  int64_t deadline = Now().Millis + kEscapeWaitMs;
  while (!ByteWaiting()) {
    int64_t left = deadline - Now().Millis;
    if (left <= 0 || !transport.Carrier()) return false;
    if (HangupSignalPending()) ConnectionLost();
    transport.WaitForInput(left);
  }
  return true;
}

void SetKey(char& ch, char key, bool extended) {
  ch = key;
  DoorLastKey.Extended = extended;
  DoorLastKey.Location = lkUser;
}

// A zero byte announces a special key whose scan code follows.
void DecodeConsoleKey(uint8_t first, char& ch) {
  if (first != 0) {
    SetKey(ch, static_cast<char>(first), false);
    return;
  }
  WaitForKey();
  SetKey(ch, static_cast<char>(TakeByte()), true);
}

// ESC [ A..D are the cursor keys; a lone ESC is the ESC key; ESC and another
// byte give ESC and leave that byte for the next key; ESC [ and anything else
// give no key at all.
void DecodeSocketKey(uint8_t first, char& ch) {
  if (first != kEsc) {
    SetKey(ch, static_cast<char>(first), false);
    return;
  }
  if (!NextByteArrives()) {
    SetKey(ch, static_cast<char>(kEsc), false);
    return;
  }
  uint8_t next = TakeByte();
  if (next != '[') {
    gHeldByte = next;
    SetKey(ch, static_cast<char>(kEsc), false);
    return;
  }
  if (!NextByteArrives()) return;
  char scan = CursorScanCode(static_cast<char>(TakeByte()));
  if (scan != 0) SetKey(ch, scan, true);
}

}  // namespace

bool DoorKeyPressed() {
  // Whoever looks for a key is about to wait for the caller, who must see
  // everything written so far.
  DoorFlush();
  DoorDoEvents();
  return ByteWaiting();
}

char DoorReadKey() {
  char ch = 0;
  DoorLastKey.Location = lkNone;
  while (DoorLastKey.Location == lkNone) {
    WaitForKey();
    uint8_t first = TakeByte();
    if (StdIO) {
      DecodeConsoleKey(first, ch);
    } else {
      DecodeSocketKey(first, ch);
    }
  }
  DoorLastKey.Ch = ch;
  DoorLastKey.Time = Now();
  return ch;
}

int32_t DoorSecondsIdle() {
  return static_cast<int32_t>(SecondsBetween(DoorLastKey.Time, Now()));
}

int32_t DoorSecondsLeft() {
  return DoorDropInfo.MaxSeconds - static_cast<int32_t>(SecondsBetween(DoorSession.TimeOn, Now()));
}

namespace {

// Calls a warning hook on a line of its own, with the minutes left rounded
// up, then draws again what the caller's line showed: the prompt, and the
// text being typed when the line editor is waiting.
void Warn(TDoorMinutesProc hook, int32_t secondsLeft) {
  const std::string line = DoorLineSoFar();
  if (!line.empty()) DoorWriteRaw(kCrLf);
  hook(static_cast<uint8_t>(std::min<int32_t>((secondsLeft + 59) / 60, 255)));
  if (gLineRedraw) {
    gLineRedraw->Redraw();
  } else {
    DoorWriteRaw(line);
  }
  DoorFlush();
}

// A warning with no time left to warn of is not given, but counts as given.
void WarnOfIdleLimit() {
  const int32_t left = DoorSession.MaxIdle - DoorSecondsIdle();
  if (!DoorOnTimeOutWarning || left > kIdleWarningSeconds) return;
  if (gIdleWarnedForKey == DoorLastKey.Time.Millis) return;
  gIdleWarnedForKey = DoorLastKey.Time.Millis;
  if (left >= 1) Warn(DoorOnTimeOutWarning, left);
}

// A grant shorter than a threshold warns at once, of the smallest threshold
// it is under.
void WarnOfTimeLimit() {
  const int32_t left = DoorSecondsLeft();
  if (!DoorOnTimeUpWarning) return;
  int32_t passed = kNoWarningYet;
  for (int32_t threshold : kTimeWarningSeconds) {
    if (left <= threshold) passed = std::min(passed, threshold);
  }
  if (passed >= gTimeWarnedAt) return;
  gTimeWarnedAt = passed;
  if (left >= 1) Warn(DoorOnTimeUpWarning, left);
}

}  // namespace

void DoorDoEvents() {
  if (!DoorSession.Events) return;
  if (SecondsBetween(DoorSession.EventsTime, Now()) < 1) return;
  if (!DoorCarrier() && DoorOnHangup) DoorOnHangup();
  if (DoorSession.DoIdleCheck) {
    if (DoorSecondsIdle() > DoorSession.MaxIdle && DoorOnTimeOut) DoorOnTimeOut();
    WarnOfIdleLimit();
  }
  if (DoorSecondsLeft() < 1 && DoorOnTimeUp) DoorOnTimeUp();
  WarnOfTimeLimit();
  DoorSession.EventsTime = Now();
}

void DoorInputResetState() {
  gHeldByte.reset();
  gIdleWarnedForKey.reset();
  gTimeWarnedAt = kNoWarningYet;
  gLineRedraw = nullptr;
}

void SetDoorLineRedraw(TDoorLineRedraw* ARedraw) {
  gLineRedraw = ARedraw;
}

TDoorLineRedraw* DoorLineRedraw() {
  return gLineRedraw;
}
