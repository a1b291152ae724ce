#include "doorkit/input.h"

#include <algorithm>
#include <climits>
#include <optional>

#include "doorkit/ansi.h"
#include "doorkit/crt.h"
#include "doorkit/door.h"
#include "doorkit/keys.h"
#include "doorkit/output.h"
#include "doorkit/text_attr.h"
#include "doorkit/transport.h"
#include "platform/program_end.h"

const std::string kDoorInputCharsAll = [] {
  std::string s;
  for (int c = 32; c <= 126; ++c) s.push_back(static_cast<char>(c));
  return s;
}();
const std::string kDoorInputCharsAlpha = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
const std::string kDoorInputCharsNumeric = "1234567890";
const std::string kDoorInputCharsFilename = [] {
  std::string s;
  for (int c = 32; c <= 126; ++c) {
    if (std::string("\"*/<>?`|").find(static_cast<char>(c)) == std::string::npos) {
      s.push_back(static_cast<char>(c));
    }
  }
  return s;
}();

namespace {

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

// The line being edited, if any, so that a warning can draw it again.
class TInputField;
TInputField* gActiveField = nullptr;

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

void RedrawField();

// Moves the caller's cursor left within the line: a cursor sequence, or
// backspaces for a plain-text terminal.
void CursorBack(uint8_t ACount) {
  if (DoorCallerHasAnsi()) {
    DoorWrite(AnsiCursorLeft(ACount));
  } else {
    DoorWrite(std::string(ACount, '\b'));
  }
}

// Calls a warning hook on a line of its own, with the minutes left rounded
// up, then draws again what the caller's line showed: the prompt, and the
// text being typed when the line editor is waiting.
void Warn(TDoorMinutesProc hook, int32_t secondsLeft) {
  const std::string line = DoorLineSoFar();
  if (!line.empty()) DoorWriteLn();
  hook(static_cast<uint8_t>(std::min<int32_t>((secondsLeft + 59) / 60, 255)));
  if (gActiveField) {
    RedrawField();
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

namespace {

// The line editor's field: the text, how it is shown, and the cursor.
class TInputField {
 public:
  TInputField(std::string text, char passwordChar, uint8_t visibleLength)
      : FText(std::move(text)),
        FPassword(passwordChar),
        FVisible(visibleLength),
        FPrompt(DoorLineSoFar()) {}
  ~TInputField() {
    if (gActiveField == this) gActiveField = nullptr;
  }
  TInputField(const TInputField&) = delete;
  TInputField& operator=(const TInputField&) = delete;

  // The field takes the keys from now on.
  void Activate() { gActiveField = this; }

  const std::string& Text() const { return FText; }

  // Redraws the visible part and puts the cursor after the text.
  void Draw() {
    if (FCursor > 0) CursorBack(FCursor);
    if (FText.size() >= FVisible) {
      DoorWrite(Shown(FText.substr(FText.size() - FVisible)));
      FCursor = FVisible;
      return;
    }
    uint8_t pad = static_cast<uint8_t>(FVisible - FText.size());
    DoorWrite(Shown(FText));
    DoorWrite(std::string(pad, ' '));
    CursorBack(pad);
    FCursor = static_cast<uint8_t>(FText.size());
  }

  // Draws the line again from its start (after a warning took the line):
  // the prompt as it was sent, then the field.
  void Redraw() {
    DoorWriteRaw(FPrompt);
    FCursor = 0;
    Draw();
  }

  void Backspace() {
    if (FText.empty()) return;
    FText.pop_back();
    if (FText.size() >= FVisible) {
      Draw();
    } else {
      DoorWrite("\b \b");
      --FCursor;
    }
  }

  void Clear() {
    if (FText.empty()) return;
    FText.clear();
    Draw();
  }

  void Append(char c) {
    FText.push_back(c);
    if (FText.size() > FVisible) {
      Draw();
    } else {
      DoorWrite(Shown(std::string(1, c)));
      ++FCursor;
    }
  }

 private:
  std::string Shown(const std::string& s) const {
    return FPassword ? std::string(s.size(), FPassword) : s;
  }

  std::string FText;
  char FPassword;
  uint8_t FVisible;
  std::string FPrompt;  // the line up to the field, as sent
  uint8_t FCursor = 0;  // columns right of the field's start
};

void RedrawField() {
  gActiveField->Redraw();
}

}  // namespace

std::string DoorInput(const std::string& ADefaultText, const std::string& AAllowedCharacters,
                      char APasswordCharacter, uint8_t AVisibleLength, uint8_t AMaxLength,
                      uint8_t AAttr) {
  const std::string defaultText = ADefaultText.substr(0, AMaxLength);
  uint8_t savedAttr = GetTextAttr();
  DoorTextAttr(AAttr);
  TInputField field(defaultText, APasswordCharacter, AVisibleLength);
  field.Draw();
  field.Activate();
  char key;
  for (;;) {
    key = DoorReadKey();
    // Cursor and function keys have no use here; their letters are no text.
    if (DoorLastKey.Extended) continue;
    if (key == static_cast<char>(kEsc) || key == static_cast<char>(kCr)) break;
    if (key == static_cast<char>(kBackspace) || key == static_cast<char>(kDel)) {
      field.Backspace();
    } else if (key == static_cast<char>(kCtrlY)) {
      field.Clear();
    } else if (field.Text().size() < AMaxLength &&
               AAllowedCharacters.find(key) != std::string::npos) {
      field.Append(key);
    }
  }
  DoorTextAttr(savedAttr);
  DoorWriteLn();
  return key == static_cast<char>(kEsc) ? defaultText : field.Text();
}

void DoorInputResetState() {
  gHeldByte.reset();
  gIdleWarnedForKey.reset();
  gTimeWarnedAt = kNoWarningYet;
  gActiveField = nullptr;
}
