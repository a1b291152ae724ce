#include "doorkit/input.h"

#include <algorithm>
#include <optional>

#include "doorkit/ansi.h"
#include "doorkit/crt.h"
#include "doorkit/door.h"
#include "doorkit/keys.h"
#include "doorkit/output.h"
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

// A byte read while decoding an escape sequence that belongs to the next key.
std::optional<uint8_t> gHeldByte;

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

// Milliseconds until the periodic checks are due again; -1 when they never run.
int64_t MsUntilChecks() {
  if (!DoorSession.Events) return -1;
  int64_t elapsed = Now().Millis - DoorSession.EventsTime.Millis;
  return std::clamp<int64_t>(kChecksEveryMs - elapsed, 0, kChecksEveryMs);
}

// Returns once a key byte is waiting. Sleeps in the transport until a byte
// arrives or the next periodic check is due; with no checks (console mode)
// it waits with no time limit.
void WaitForKey() {
  for (;;) {
    if (HangupSignalPending()) ConnectionLost();
    if (DoorKeyPressed()) return;
    TDoorTransport& transport = DoorTransport();
    int64_t ms = MsUntilChecks();
    if (!transport.Carrier()) {
      // Nothing can arrive any more; the checks notice at their usual time.
      if (ms > 0) SleepMs(ms);
      ConnectionLost();
    }
    transport.WaitForInput(ms);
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

// Calls the warning hook at 5:01, 4:01 ... 0:01 before a limit.
void WarnBeforeLimit(int32_t secondsLeft, TDoorMinutesProc hook) {
  if (secondsLeft % 60 == 1 && secondsLeft / 60 <= 5 && hook) {
    hook(static_cast<uint8_t>(secondsLeft / 60));
  }
}

}  // namespace

void DoorDoEvents() {
  if (!DoorSession.Events) return;
  if (SecondsBetween(DoorSession.EventsTime, Now()) < 1) return;
  if (!DoorCarrier() && DoorOnHangup) DoorOnHangup();
  if (DoorSession.DoIdleCheck) {
    if (DoorSecondsIdle() > DoorSession.MaxIdle && DoorOnTimeOut) DoorOnTimeOut();
    WarnBeforeLimit(DoorSession.MaxIdle - DoorSecondsIdle(), DoorOnTimeOutWarning);
  }
  if (DoorSecondsLeft() < 1 && DoorOnTimeUp) DoorOnTimeUp();
  WarnBeforeLimit(DoorSecondsLeft(), DoorOnTimeUpWarning);
  DoorSession.EventsTime = Now();
}

namespace {

// The line editor's field: the text, how it is shown, and the cursor.
class TInputField {
 public:
  TInputField(std::string text, char passwordChar, uint8_t visibleLength)
      : FText(std::move(text)), FPassword(passwordChar), FVisible(visibleLength) {}

  const std::string& Text() const { return FText; }

  // Redraws the visible part and puts the cursor after the text.
  void Draw() {
    if (FCursor > 0) DoorWrite(AnsiCursorLeft(FCursor));
    if (FText.size() >= FVisible) {
      DoorWrite(Shown(FText.substr(FText.size() - FVisible)));
      FCursor = FVisible;
      return;
    }
    uint8_t pad = static_cast<uint8_t>(FVisible - FText.size());
    DoorWrite(Shown(FText));
    DoorWrite(std::string(pad, ' '));
    DoorWrite(AnsiCursorLeft(pad));
    FCursor = static_cast<uint8_t>(FText.size());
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
  uint8_t FCursor = 0;  // columns right of the field's start
};

}  // namespace

std::string DoorInput(const std::string& ADefaultText, const std::string& AAllowedCharacters,
                      char APasswordCharacter, uint8_t AVisibleLength, uint8_t AMaxLength,
                      uint8_t AAttr) {
  const std::string defaultText = ADefaultText.substr(0, AMaxLength);
  uint8_t savedAttr = GetTextAttr();
  DoorTextAttr(AAttr);
  TInputField field(defaultText, APasswordCharacter, AVisibleLength);
  field.Draw();
  char key;
  for (;;) {
    key = DoorReadKey();
    if (key == static_cast<char>(kEsc) || key == static_cast<char>(kCr)) break;
    if (key == static_cast<char>(kBackspace)) {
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
}
