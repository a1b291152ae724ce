#include "doorkit/keyboard.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <string>

#include "doorkit/crt.h"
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

bool ByteWaiting(TDoor& door) {
  return door.Keys.HeldByte.has_value() || door.Transport().CharAvail();
}

uint8_t TakeByte(TDoor& door) {
  std::optional<uint8_t>& held = door.Keys.HeldByte;
  if (held) {
    uint8_t b = *held;
    held.reset();
    return b;
  }
  return door.Transport().ReadChar();
}

// The caller is gone: the hang-up handler, and the end of the program should
// the handler return, since no key can come any more.
[[noreturn]] void ConnectionLost(TDoor& door) {
  DoorHandlers(door).OnHangup(door);
  EndProgram(0);
}

// The next threshold of the caller's time not yet warned of; 0 for none.
int32_t NextTimeWarning(const TDoor& door) {
  for (int32_t threshold : kTimeWarningSeconds) {
    if (threshold < door.Keys.TimeWarnedAt) return threshold;
  }
  return 0;
}

// When (in clock milliseconds) the periodic checks next have something to
// do: a warning (only while the handlers give it), the idle limit or the end
// of the caller's time. Empty when nothing will ever be due.
std::optional<int64_t> NextDueMillis(TDoor& door) {
  const TDoorHandlers& handlers = DoorHandlers(door);
  std::optional<int64_t> due;
  auto consider = [&due](bool wanted, int64_t at) {
    if (wanted && (!due || at < *due)) due = at;
  };
  // Whole seconds are compared, truncated, so a limit of N seconds is
  // passed N * 1000 ms after its start.
  const int64_t key = door.DoorLastKey.Time.Millis;
  const int64_t idle = door.DoorSession.MaxIdle;
  if (door.DoorSession.DoIdleCheck) {
    consider(handlers.WarnsOfTimeOut() && door.Keys.IdleWarnedForKey != key,
             key + (idle - kIdleWarningSeconds) * 1000);
    consider(true, key + (idle + 1) * 1000);
  }
  const int64_t on = door.DoorSession.TimeOn.Millis;
  const int64_t granted = door.DoorDropInfo.MaxSeconds;
  consider(true, on + granted * 1000);
  const int32_t threshold = NextTimeWarning(door);
  consider(handlers.WarnsOfTimeUp() && threshold > 0, on + (granted - threshold) * 1000);
  return due;
}

// Milliseconds a wait for a key may sleep before the periodic checks have
// something to do (never sooner than they may run again); -1 for no limit.
int64_t MsUntilDue(TDoor& door) {
  if (!door.DoorSession.Events) return -1;
  const std::optional<int64_t> due = NextDueMillis(door);
  if (!due) return -1;
  const int64_t checksAllowed = door.DoorSession.EventsTime.Millis + kChecksEveryMs;
  return std::max<int64_t>(0, std::max(*due, checksAllowed) - Now().Millis);
}

// Returns once a key byte is waiting. Sleeps in the transport until a byte
// arrives, the connection drops, a signal comes or the checks have something
// to do; with no checks (console mode) it waits with no time limit.
void WaitForKey(TDoor& door) {
  for (;;) {
    if (HangupSignalPending()) ConnectionLost(door);
    if (DoorKeyPressed(door)) return;
    TDoorTransport& transport = door.Transport();
    if (!transport.Carrier()) ConnectionLost(door);  // nothing can arrive any more
    transport.WaitForInput(MsUntilDue(door));
  }
}

// Waits up to half a second for the byte after an ESC.
bool NextByteArrives(TDoor& door) {
  DoorFlush(door);
  TDoorTransport& transport = door.Transport();
  int64_t deadline = Now().Millis + kEscapeWaitMs;
  while (!ByteWaiting(door)) {
    int64_t left = deadline - Now().Millis;
    if (left <= 0 || !transport.Carrier()) return false;
    if (HangupSignalPending()) ConnectionLost(door);
    transport.WaitForInput(left);
  }
  return true;
}

void SetKey(TDoor& door, char& ch, char key, bool extended) {
  ch = key;
  door.DoorLastKey.Extended = extended;
  door.DoorLastKey.Location = lkUser;
}

// A zero byte announces a special key whose scan code follows.
void DecodeConsoleKey(TDoor& door, uint8_t first, char& ch) {
  if (first != 0) {
    SetKey(door, ch, static_cast<char>(first), false);
    return;
  }
  WaitForKey(door);
  SetKey(door, ch, static_cast<char>(TakeByte(door)), true);
}

// ESC [ A..D are the cursor keys; a lone ESC is the ESC key; ESC and another
// byte give ESC and leave that byte for the next key; ESC [ and anything else
// give no key at all.
void DecodeSocketKey(TDoor& door, uint8_t first, char& ch) {
  if (first != kEsc) {
    SetKey(door, ch, static_cast<char>(first), false);
    return;
  }
  if (!NextByteArrives(door)) {
    SetKey(door, ch, static_cast<char>(kEsc), false);
    return;
  }
  uint8_t next = TakeByte(door);
  if (next != '[') {
    door.Keys.HeldByte = next;
    SetKey(door, ch, static_cast<char>(kEsc), false);
    return;
  }
  if (!NextByteArrives(door)) return;
  char scan = CursorScanCode(static_cast<char>(TakeByte(door)));
  if (scan != 0) SetKey(door, ch, scan, true);
}

}  // namespace

bool DoorKeyPressed(TDoor& ADoor) {
  // Whoever looks for a key is about to wait for the caller, who must see
  // everything written so far.
  DoorFlush(ADoor);
  DoorDoEvents(ADoor);
  return ByteWaiting(ADoor);
}

char DoorReadKey(TDoor& ADoor) {
  char ch = 0;
  TDoorLastKey& last = ADoor.DoorLastKey;
  last.Location = lkNone;
  while (last.Location == lkNone) {
    WaitForKey(ADoor);
    uint8_t first = TakeByte(ADoor);
    if (ADoor.StdIO) {
      DecodeConsoleKey(ADoor, first, ch);
    } else {
      DecodeSocketKey(ADoor, first, ch);
    }
  }
  last.Ch = ch;
  last.Time = Now();
  return ch;
}

int32_t DoorSecondsIdle(const TDoor& ADoor) {
  return static_cast<int32_t>(SecondsBetween(ADoor.DoorLastKey.Time, Now()));
}

int32_t DoorSecondsLeft(const TDoor& ADoor) {
  return ADoor.DoorDropInfo.MaxSeconds -
         static_cast<int32_t>(SecondsBetween(ADoor.DoorSession.TimeOn, Now()));
}

namespace {

// One of the handlers' warnings.
using TWarning = void (TDoorHandlers::*)(TDoor&, uint8_t);

// Gives a warning on a line of its own, then draws again what the caller's
// line showed: the prompt, and the text being typed when the line editor is
// waiting.
void Warn(TDoor& door, TWarning warning, int32_t secondsLeft) {
  const std::string line = DoorLineSoFar(door);
  if (!line.empty()) DoorWriteRaw(door, kCrLf);
  (DoorHandlers(door).*warning)(
      door, static_cast<uint8_t>(std::min<int32_t>((secondsLeft + 59) / 60, 255)));
  if (door.Keys.LineRedraw) {
    door.Keys.LineRedraw->Redraw();
  } else {
    DoorWriteRaw(door, line);
  }
  DoorFlush(door);
}

// A warning with no time left to warn of is not given, but counts as given.
void WarnOfIdleLimit(TDoor& door) {
  const int32_t left = door.DoorSession.MaxIdle - DoorSecondsIdle(door);
  if (!DoorHandlers(door).WarnsOfTimeOut() || left > kIdleWarningSeconds) return;
  const int64_t key = door.DoorLastKey.Time.Millis;
  if (door.Keys.IdleWarnedForKey == key) return;
  door.Keys.IdleWarnedForKey = key;
  if (left >= 1) Warn(door, &TDoorHandlers::OnTimeOutWarning, left);
}

// A grant shorter than a threshold warns at once, of the smallest threshold
// it is under.
void WarnOfTimeLimit(TDoor& door) {
  const int32_t left = DoorSecondsLeft(door);
  if (!DoorHandlers(door).WarnsOfTimeUp()) return;
  int32_t passed = kNoWarningYet;
  for (int32_t threshold : kTimeWarningSeconds) {
    if (left <= threshold) passed = std::min(passed, threshold);
  }
  if (passed >= door.Keys.TimeWarnedAt) return;
  door.Keys.TimeWarnedAt = passed;
  if (left >= 1) Warn(door, &TDoorHandlers::OnTimeUpWarning, left);
}

}  // namespace

void DoorDoEvents(TDoor& ADoor) {
  TDoorSession& session = ADoor.DoorSession;
  if (!session.Events) return;
  if (SecondsBetween(session.EventsTime, Now()) < 1) return;
  TDoorHandlers& handlers = DoorHandlers(ADoor);
  if (!DoorCarrier(ADoor)) handlers.OnHangup(ADoor);
  if (session.DoIdleCheck) {
    if (DoorSecondsIdle(ADoor) > session.MaxIdle) handlers.OnTimeOut(ADoor);
    WarnOfIdleLimit(ADoor);
  }
  if (DoorSecondsLeft(ADoor) < 1) handlers.OnTimeUp(ADoor);
  WarnOfTimeLimit(ADoor);
  session.EventsTime = Now();
}

void SetDoorLineRedraw(TDoor& ADoor, TDoorLineRedraw* ARedraw) {
  ADoor.Keys.LineRedraw = ARedraw;
}

TDoorLineRedraw* DoorLineRedraw(const TDoor& ADoor) {
  return ADoor.Keys.LineRedraw;
}
