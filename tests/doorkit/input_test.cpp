#include "doorkit/input.h"

#include <csignal>
#include <random>

#include "doorkit/ansi.h"
#include "doorkit/crt.h"
#include "doorkit/hooks.h"
#include "doorkit/output.h"
#include "support/door_kit_fixture.h"

namespace {

const std::string E = "\x1b[";
const std::string kEsc = "\x1b";

// Scripted input that arrives only after a delay, and a record of how long
// every wait was allowed to take.
class TDelayedTransport : public TTestTransport {
 public:
  void WaitForInput(int64_t ms) override {
    WaitsMs.push_back(ms);
    if (!Later.empty() && Input.empty()) {
      if (ms < 0 || DelayMs <= ms) {
        AdvanceTestClock(DelayMs);
        Type(Later);
        Later.clear();
      } else {
        AdvanceTestClock(ms);
        DelayMs -= ms;
      }
      return;
    }
    TTestTransport::WaitForInput(ms);
  }

  void TypeLater(const std::string& keys, int64_t delayMs) {
    Later = keys;
    DelayMs = delayMs;
  }

  std::string Later;
  int64_t DelayMs = 0;
  std::vector<int64_t> WaitsMs;
};

// The handlers a test sets up: the kit's defaults, or a hang-up that does
// nothing, a time-up counted, and warnings recorded with the second of the
// call they came in (and written to the caller with WriteWarnings).
class TTestHandlers final : public TDoorHandlers {
 public:
  void OnHangup(TDoor& ADoor) override {
    if (!QuietHangup) DefaultOnHangup(ADoor);
  }
  void OnTimeUp(TDoor& ADoor) override {
    if (!CountTimeUps) DefaultOnTimeUp(ADoor);
    ++TimeUps;
  }
  bool WarnsOfTimeOut() const override { return Warnings; }
  bool WarnsOfTimeUp() const override { return Warnings; }
  void OnTimeOutWarning(TDoor& ADoor, uint8_t AMinutes) override {
    Record(ADoor, IdleWarnings, "Idle ", AMinutes);
  }
  void OnTimeUpWarning(TDoor& ADoor, uint8_t AMinutes) override {
    Record(ADoor, TimeWarnings, "Time ", AMinutes);
  }

  // From now on the warnings are given, with the seconds since this call.
  void RecordWarningsFromNow() {
    IdleWarnings.clear();
    TimeWarnings.clear();
    CallStart = Now();
    Warnings = true;
  }

  bool QuietHangup = false;
  bool CountTimeUps = false;
  int TimeUps = 0;
  bool Warnings = false;
  bool WriteWarnings = false;
  TDateTime CallStart;
  // The warnings given: the minutes each told and the second it came in.
  std::vector<std::pair<int, int64_t>> IdleWarnings, TimeWarnings;

 private:
  void Record(TDoor& ADoor, std::vector<std::pair<int, int64_t>>& AInto, const std::string& AWhat,
              uint8_t AMinutes) {
    AInto.push_back({AMinutes, (Now().Millis - CallStart.Millis) / 1000});
    if (WriteWarnings) DoorWriteLn(ADoor, AWhat + std::to_string(AMinutes));
  }
};

class InputTest : public DoorKitTest {
 protected:
  // The door reads Net, with the test's handlers.
  void PrepareDoor(TDoor& ADoor) override {
    DoorKitTest::PrepareDoor(ADoor);
    ADoor.SetTransport(&Net);
    ADoor.Handlers = &Handlers;
  }

  // The door as start-up leaves it in socket mode, with the periodic checks on.
  void SocketMode() {
    Door().StdIO = false;
    Door().DoorSession.Events = true;
    Door().DoorSession.TimeOn = Now();
    Door().DoorLastKey.Time = Now();
  }

  // What was sent to the caller since the last call.
  std::string Output() { return Net.TakeOutput(); }

  int64_t MsSince(TDateTime start) { return Now().Millis - start.Millis; }

  // Reads keys until the program ends; returns its exit code.
  int ReadUntilEnd() {
    try {
      for (;;) DoorReadKey(Door());
    } catch (const TProgramEnded& e) {
      return e.Code;
    }
  }

  TDelayedTransport Net;
  TTestHandlers Handlers;
};

TEST_F(InputTest, SocketEscapeSequences) {
  struct {
    std::string now, later;
    int64_t delayMs;
    std::string keys;  // one char per key read
    bool firstExtended;
    int64_t firstKeyMs;  // when the first key is returned
  } cases[] = {
      {"\x1b[A", "", 0, "H", true, 0},
      {"\x1b[B\x1b[C\x1b[D", "", 0, "PMK", true, 0},
      {"\x1b[Zq", "", 0, "q", false, 0},
      {"\x1bx", "", 0, "\x1bx", false, 0},
      {"\x1b", "", 0, "\x1b", false, 500},
      // Split across two receives.
      {"\x1b", "[A", 100, "H", true, 100},
      {"\x1b[", "C", 499, "M", true, 499},
      // Too late: ESC alone, then the late byte is an ordinary key.
      {"\x1b", "x", 600, "\x1bx", false, 500},
      // ESC [ and then nothing within half a second: no key at all.
      {"\x1b[", "A", 600, "A", false, 600},
  };
  for (const auto& c : cases) {
    NewDoor();
    Door().StdIO = false;
    Net.Input.clear();
    Net.Type(c.now);
    Net.TypeLater(c.later, c.delayMs);
    TDateTime start = Now();
    std::string keys(1, DoorReadKey(Door()));
    EXPECT_EQ(c.firstExtended, Door().DoorLastKey.Extended) << c.now << c.later;
    EXPECT_EQ(c.firstKeyMs, MsSince(start)) << c.now << c.later;
    EXPECT_EQ(lkUser, Door().DoorLastKey.Location);
    while (keys.size() < c.keys.size()) keys += DoorReadKey(Door());
    EXPECT_EQ(c.keys, keys) << c.now << c.later;
    EXPECT_TRUE(Net.Input.empty() && Net.Later.empty()) << c.now << c.later;
  }
}

TEST_F(InputTest, ConsoleSpecialKeysAndEndOfInput) {
  Net.Type(std::string("a\0H\x1b", 4));
  EXPECT_EQ('a', DoorReadKey(Door()));
  EXPECT_FALSE(Door().DoorLastKey.Extended);
  EXPECT_EQ('H', DoorReadKey(Door()));
  EXPECT_TRUE(Door().DoorLastKey.Extended);
  EXPECT_EQ('\x1b', DoorReadKey(Door()));
  EXPECT_FALSE(Door().DoorLastKey.Extended);
  // Console mode waits for a key with no time limit.
  EXPECT_THROW(DoorReadKey(Door()), std::runtime_error);
  EXPECT_EQ(-1, Net.WaitsMs.back());

  // Standard input at its end is a dropped carrier, even when the hang-up
  // handler returns.
  for (bool quiet : {false, true}) {
    Handlers.QuietHangup = quiet;
    Net.CarrierUp = false;
    Local.clear();
    EXPECT_EQ(0, ReadUntilEnd());
    EXPECT_EQ(!quiet, Local.find("   Caller Dropped Carrier.  Returning To BBS...\r\n") !=
                          std::string::npos);
  }
}

TEST_F(InputTest, HangupSignalEndsTheWait) {
  CatchConnectionSignals();
  std::raise(SIGTERM);
  EXPECT_TRUE(HangupSignalPending());
  Net.Type("k");  // a key waiting does not delay the hang-up
  EXPECT_EQ(0, ReadUntilEnd());
  EXPECT_NE(std::string::npos, Local.find("Caller Dropped Carrier."));
  ReleaseConnectionSignals();
  EXPECT_FALSE(HangupSignalPending());
}

TEST_F(InputTest, IdleCallerIsDroppedAfterThreeHundredSeconds) {
  SocketMode();
  TDateTime start = Now();
  Net.TypeLater("k", 200000);
  EXPECT_EQ('k', DoorReadKey(Door()));  // a key resets the idle clock
  EXPECT_EQ(200000, MsSince(start));
  Output();
  EXPECT_EQ(0, ReadUntilEnd());
  // The first check after 300 whole idle seconds, then the 2.5 s pause.
  EXPECT_EQ(200000 + 301000 + 2500, MsSince(start));
  EXPECT_EQ(E + "1;37m" + E + "40m" + E + "2J" + E + "1;1f\r\n" +
                "  Idle Time Limit Exceeded.  Returning To BBS...\r\n",
            Output());
  // An idle wait sleeps until the limit is due, not a second at a time.
  EXPECT_EQ((std::vector<int64_t>{301000, 301000}), Net.WaitsMs);
}

TEST_F(InputTest, IdleWarningOneMinuteBeforeTheDropAndAgainAfterAKey) {
  Handlers.RecordWarningsFromNow();
  SocketMode();
  Net.TypeLater("k", 250000);
  EXPECT_EQ('k', DoorReadKey(Door()));
  EXPECT_EQ(0, ReadUntilEnd());
  // Dropped 301 s after the key; warned 240 s into the call and again
  // 240 s after the key.
  EXPECT_EQ(250000 + 301000 + 2500, MsSince(Handlers.CallStart));
  EXPECT_EQ((std::vector<std::pair<int, int64_t>>{{1, 240}, {1, 490}}), Handlers.IdleWarnings);
  EXPECT_TRUE(Handlers.TimeWarnings.empty());  // an hour left
  // Each wait ran to the next thing due.
  EXPECT_EQ((std::vector<int64_t>{240000, 61000, 240000, 61000}), Net.WaitsMs);
}

TEST_F(InputTest, TimeWarningsAtFiveMinutesAndAtOneMinute) {
  struct {
    int32_t granted;
    std::vector<std::pair<int, int64_t>> warnings;
  } cases[] = {
      {330, {{5, 30}, {1, 270}}},
      {300, {{5, 0}, {1, 240}}},
      {200, {{4, 0}, {1, 140}}},  // under five minutes: warned at once
      {60, {{1, 0}}},             // a grant of one minute warns once, at once
      {30, {{1, 0}}},
  };
  for (const auto& c : cases) {
    NewDoor();
    Handlers.RecordWarningsFromNow();
    SocketMode();
    Door().DoorSession.DoIdleCheck = false;
    Door().DoorDropInfo.MaxSeconds = c.granted;
    Output();
    EXPECT_EQ(0, ReadUntilEnd()) << c.granted;
    EXPECT_EQ(c.granted * 1000 + 2500, MsSince(Handlers.CallStart)) << c.granted;
    EXPECT_NE(std::string::npos,
              Output().find("\r\n  Your Time Has Expired.  Returning To BBS...\r\n"));
    EXPECT_EQ(c.warnings, Handlers.TimeWarnings) << c.granted;
    EXPECT_TRUE(Handlers.IdleWarnings.empty());
  }
}

TEST_F(InputTest, AWarningDrawsThePromptAndTheTypedTextAgain) {
  Door().DoorSession.PipeWrite = false;
  Handlers.RecordWarningsFromNow();
  Handlers.WriteWarnings = true;
  SocketMode();
  const std::string grey = AnsiTextAttr(7, 7);

  // At a key prompt the line is sent again as it was.
  DoorWrite(Door(), "Your command: ");
  Net.TypeLater("x", 245000);
  EXPECT_EQ('x', DoorReadKey(Door()));
  EXPECT_EQ("Your command: \r\nIdle 1\r\nYour command: ", Output());
  DoorWriteLn(Door());
  Output();

  // In the line editor the prompt comes back, the field is drawn again with
  // what was typed, and typing goes on.
  DoorWrite(Door(), "Amount: ");
  Net.Type("12");
  Net.TypeLater("3\r", 245000);
  EXPECT_EQ("123", DoorInput(Door(), "", kDoorInputCharsNumeric, 0, 6, 6, 7));
  const std::string field = std::string(6, ' ') + E + "6D";
  EXPECT_EQ("Amount: " + grey + field + "12" + "\r\nIdle 1\r\n" + "Amount: " + grey + "12" +
                std::string(4, ' ') + E + "4D" + "3" + grey + "\r\n",
            Output());
}

TEST_F(InputTest, ChecksRunOncePerSecondAndLostCarrierHangsUp) {
  SocketMode();
  Handlers.CountTimeUps = true;
  Door().DoorDropInfo.MaxSeconds = 0;
  DoorDoEvents(Door());
  DoorDoEvents(Door());
  AdvanceTestClock(999);
  DoorDoEvents(Door());
  EXPECT_EQ(1, Handlers.TimeUps);
  AdvanceTestClock(1);
  DoorDoEvents(Door());
  EXPECT_EQ(2, Handlers.TimeUps);

  // A lost connection is noticed by the next check, within a second.
  Door().DoorDropInfo.MaxSeconds = 3600;
  Net.CarrierUp = false;
  TDateTime lost = Now();
  EXPECT_EQ(0, ReadUntilEnd());
  EXPECT_LE(MsSince(lost), 1000);
  EXPECT_NE(std::string::npos, Local.find("Caller Dropped Carrier."));
  EXPECT_EQ("", Output());  // nothing more is sent to a caller who has gone
}

TEST_F(InputTest, AMegabyteOfRandomBytesEndsCleanly) {
  std::mt19937 gen(7);
  std::string junk(1 << 20, '\0');
  for (char& c : junk) c = static_cast<char>(gen());
  for (bool socket : {true, false}) {
    Door().StdIO = !socket;
    Net.Type(junk);
    Net.CarrierUp = false;  // the caller pasted it all and hung up
    int lines = 0;
    try {
      for (;;) {
        std::string line = DoorInput(Door(), "", kDoorInputCharsAll, 0, 40, 255, 7);
        EXPECT_LE(line.size(), 255u);
        ++lines;
        Output();
      }
    } catch (const TProgramEnded& e) {
      EXPECT_EQ(0, e.Code);
    }
    EXPECT_GT(lines, 1000);
    EXPECT_TRUE(Net.Input.empty());
  }
}

class DoorInputTest : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    Door().DoorSession.PipeWrite = false;
  }
  // The field drawn empty with the given width.
  static std::string Blank(int width) {
    return std::string(width, ' ') + E + std::to_string(width) + "D";
  }
  static std::string Left(int n) { return E + std::to_string(n) + "D"; }
};

TEST_F(DoorInputTest, ScrollsWithinTheVisibleLength) {
  Net.Type("abcdefgh\b\b\b\b\r");
  EXPECT_EQ("abcd", DoorInput(Door(), "", kDoorInputCharsAll, 0, 5, 20, 0x1F));
  EXPECT_EQ(AnsiTextAttr(0x1F, 0x1F) + Blank(5) + "abcde" + Left(5) + "bcdef" + Left(5) + "cdefg" +
                Left(5) + "defgh" + Left(5) + "cdefg" + Left(5) + "bcdef" + Left(5) + "abcde" +
                "\b \b" + AnsiTextAttr(7, 7) + "\r\n",
            Output());
  EXPECT_EQ(7, Door().Screen.Attr.Get());
}

TEST_F(DoorInputTest, PasswordCtrlYAndIgnoredKeys) {
  // DEL erases as backspace does; a letter outside the set, Ctrl-Y and
  // backspace on an empty field, and digits beyond the maximum length
  // change nothing.
  Net.Type(
      "\x19\b12\x7f"
      "a3\x19"
      "4567890\r");
  EXPECT_EQ("4567", DoorInput(Door(), "", kDoorInputCharsNumeric, '*', 6, 4, 7));
  EXPECT_EQ(AnsiTextAttr(7, 7) + Blank(6) + "**" + "\b \b" + "*" + Left(2) + Blank(6) + "****" +
                AnsiTextAttr(7, 7) + "\r\n",
            Output());
}

TEST_F(DoorInputTest, EscapeGivesTheDefaultAndEnterTheText) {
  Door().StdIO = false;
  const std::string grey = AnsiTextAttr(7, 7);
  struct {
    const char* what;
    std::string keys, defaultText, allowed;
    uint8_t visible, max;
    std::string result, shown;
  } cases[] = {
      {"default cut to the maximum, typing into a full field", "x\x1b", "abc", kDoorInputCharsAll,
       5, 2, "ab", grey + "ab" + Blank(3) + grey + "\r\n"},
      {"typed into a field with room, then ESC", "xy\x1b", "ab", kDoorInputCharsAll, 5, 8, "ab",
       grey + "ab" + Blank(3) + "xy" + grey + "\r\n"},
      {"cursor keys are no text", "\x1b[A\x1b[Dc\r", "ab", kDoorInputCharsAlpha, 5, 8, "abc",
       grey + "ab" + Blank(3) + "c" + grey + "\r\n"},
      {"DEL erases", "c\x7f\x7f\r", "ab", kDoorInputCharsAlpha, 5, 8, "a",
       grey + "ab" + Blank(3) + "c" + "\b \b\b \b" + grey + "\r\n"},
      {"Enter keeps the default", "\r", "ab", "", 1, 8, "ab", grey + "b" + grey + "\r\n"},
  };
  for (const auto& c : cases) {
    Net.Type(c.keys);
    EXPECT_EQ(c.result, DoorInput(Door(), c.defaultText, c.allowed, 0, c.visible, c.max, 7))
        << c.what;
    EXPECT_EQ(c.shown, Output()) << c.what;
  }
}

}  // namespace
