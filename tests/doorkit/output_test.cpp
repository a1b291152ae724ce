/*
 * Exercises the door kit's text output: pipe colour codes, backtick codes (honoured only when
 * GravWrite is on) and their malformed forms, the clear-screen and MORE codes, file display, and
 * the line and attribute helpers. Each test writes through Door(), reads what was sent with
 * Output(), and often checks the attribute tracked in Screen.Attr. TFlushMarks takes the place of
 * the transport to show where held output is flushed around pauses and key waits, stamped with
 * test-clock milliseconds.
 */
#include "doorkit/output.h"

#include "doorkit/ansi.h"
#include "doorkit/input.h"
#include "doorkit/stringutils.h"
#include "platform/program_end.h"
#include "support/door_fixture.h"

namespace {

// ESC followed by '[', the start of every ANSI sequence expected below.
const std::string E = "\x1b[";

class OutputTest : public DoorTest {};

TEST_F(OutputTest, PipeCodes) {
  struct {
    std::string in, out;
  } cases[] = {
      {"|0CHello", E + "1;31m" + E + "40mHello"},
      {"|ZZx", "|ZZx"},
      {"ab|0", "ab|0"},
      {"|0", "|0"},
      {"|FF", E + "1;37m" + E + "47m"},
      {"|8E!", E + "1;33m" + E + "40m!"},
      {"||1F", "|" + E + "1;37m" + E + "44m"},
      {"|0g|", "|0g|"},
  };
  // A pipe code needs a bar and two hex digits; '|0', '|ZZ' and '|0g' are incomplete or not hex
  // and pass through as typed, and in '||1F' the first bar stays as text.
  for (const auto& c : cases) EXPECT_EQ(c.out, PipeToAnsi(c.in, 7)) << c.in;
  DoorWrite(Door(), "|0CHello");
  EXPECT_EQ(E + "1;31m" + E + "40mHello", Output());
  // Pipe codes leave the tracked attribute alone.
  EXPECT_EQ(7, Door().Screen.Attr.Get());
}

TEST_F(OutputTest, BacktickCodesOnlyWhenEnabled) {
  DoorWrite(Door(), "`4x");
  EXPECT_EQ("`4x", Output());
  Door().DoorSession.GravWrite = true;
  DoorWrite(Door(), "`4`b** ERROR: `2");
  // Each backtick colour emits its colour, a reset and the colour again; `b then adds blink (5m)
  // on top of the current red.
  std::string red = E + "0;31m" + E + "40m" + E + "0m" + E + "40m" + E + "0;31m" + E + "40m";
  std::string blinkRed = E + "0;31m" + E + "40m" + E + "5m";
  std::string green = E + "0;32m" + E + "40m" + E + "0m" + E + "40m" + E + "0;32m" + E + "40m";
  EXPECT_EQ(red + blinkRed + "** ERROR: " + green, Output());
  // The last code, `2, is the attribute left tracked.
  EXPECT_EQ(2, Door().Screen.Attr.Get());
}

TEST_F(OutputTest, MalformedBacktickCodesAreDropped) {
  Door().DoorSession.GravWrite = true;
  struct {
    std::string in, out;
  } cases[] = {
      {"abc`", "abc"}, {"a`zb", "ab"}, {"a`Rb", "ab"},
      {"a`r9b", "ab"}, {"a`r", "a"},   {"`x`\\`d", " \r\n\b"},
  };
  for (const auto& c : cases) {
    DoorWrite(Door(), c.in);
    EXPECT_EQ(c.out, Output()) << c.in;
  }
  // None of the dropped codes touched the tracked attribute, which is still the starting 7.
  EXPECT_EQ(7, Door().Screen.Attr.Get());
  DoorWrite(Door(), "`r1");
  // `r1 changes only the background: a lone 44m is sent, and 7 becomes 0x17.
  EXPECT_EQ(E + "44m", Output());
  EXPECT_EQ(0x17, Door().Screen.Attr.Get());
}

TEST_F(OutputTest, ClearScreenCodeAndMorePrompt) {
  Door().DoorSession.GravWrite = true;
  Door().Screen.Attr.Set(0x1E);
  DoorWrite(Door(), "`cHi");
  // `c resets to attribute 7 before clearing, ignoring the 0x1E set above, and follows with two
  // line breaks.
  EXPECT_EQ(AnsiTextAttr(7, 7) + AnsiClrScr() + "\r\n\r\nHi", Output());
  Io.Type("x");
  DoorWrite(Door(), "`k");
  std::string out = Output();
  EXPECT_NE(std::string::npos, out.find("MORE"));
  // After the typed key, the prompt erases itself with eight backspaces, eight spaces and eight
  // more backspaces.
  EXPECT_EQ(std::string(8, '\b') + std::string(8, ' ') + std::string(8, '\b'),
            out.substr(out.size() - 24));
  EXPECT_TRUE(Io.Input.empty());
}

TEST_F(OutputTest, DisplayFileOmitsFinalLineBreak) {
  std::string path = WriteFile("three.txt", "one\r\ntwo\nthree\n");
  DoorDisplayFile(Door(), path);
  // A bare \n is sent as \r\n, and the file's final line break is not sent.
  EXPECT_EQ("one\r\ntwo\r\nthree", Output());
}

TEST_F(OutputTest, DisplayMissingFileWaitsForKey) {
  Io.Type("k");
  DoorDisplayFile(Door(), Path("nope"));
  EXPECT_EQ("Error reading \"" + Path("nope") +
                "\": No such file or directory\r\nHit a key to continue\r\n",
            Output());
  // The wait after the error consumed the typed 'k'.
  EXPECT_TRUE(Io.Input.empty());
}

// Marks in the output where the kit sends what it has held back, with the
// test clock's milliseconds since the start at that moment.
class TFlushMarks : public TTestTransport {
 public:
  // A Send arms the next Flush to stamp a mark.
  void Send(const std::string& bytes) override {
    Output += bytes;
    FHeld = true;
  }
  // A Flush with nothing sent since adds no mark, so back-to-back flushes leave one.
  void Flush() override {
    if (FHeld) Output += "<" + std::to_string(Now().Millis - FStart.Millis) + ">";
    FHeld = false;
  }

 private:
  // Taken when the transport is built, so marks count from the start of the test.
  TDateTime FStart = Now();
  bool FHeld = false;
};

TEST_F(OutputTest, HeldOutputIsSentBeforeEveryPauseAndWait) {
  TFlushMarks net;
  Door().SetTransport(&net);
  Door().DoorSession.GravWrite = true;
  const std::string erase = std::string(8, '\b') + std::string(8, ' ') + std::string(8, '\b');
  net.Type("k");
  DoorWrite(Door(), "a`wb`lc`kd");
  std::string out = net.TakeOutput();
  // `w and `l flush what is held before pausing, so each mark shows the test clock at the moment
  // its pause began.
  EXPECT_EQ("a<0>b<100>c", out.substr(0, 11));
  EXPECT_TRUE(out.ends_with("MORE" + E + "0;32m" + E + "40m" + E + "0m" + E + "40m" + E + "0;32m" +
                            E + "40m><600>" + erase + "d"))
      << out;

  net.Type("x\r");
  // Captured before DoorInput so the expected tail restores the attribute that was in force before
  // the field.
  const std::string before = AnsiTextAttr(Door().Screen.Attr.Get(), Door().Screen.Attr.Get());
  EXPECT_EQ("x", DoorInput(Door(), "", kDoorInputCharsAll, 0, 3, 3, 7));
  // The 3-wide field is drawn in attribute 7, the cursor steps back 3, and held output is flushed
  // before each key wait.
  EXPECT_EQ(AnsiTextAttr(7, 7) + "   " + E + "3D<600>x<600>" + before + "\r\n", net.TakeOutput());

  // The closing message stays up for its pause, so it is sent first.
  Door().DoorSession.Events = true;
  Door().DoorDropInfo.MaxSeconds = 0;
  // With Events on and MaxSeconds at 0, reading a key ends the program through TProgramEnded.
  EXPECT_THROW(DoorReadKey(Door()), TProgramEnded);
  out = net.TakeOutput();
  // What was held goes out first, before the closing message is written.
  EXPECT_EQ("<600>", out.substr(0, 5));
  EXPECT_TRUE(out.ends_with("Your Time Has Expired.  Returning To BBS...\r\n<600>")) << out;
}

TEST_F(OutputTest, LineAndAttributeHelpers) {
  DoorWriteLn(Door(), "x");
  DoorWriteLn(Door());
  EXPECT_EQ("x\r\n\r\n", Output());
  DoorTextAttr(Door(), 0x1F);
  EXPECT_EQ(0x1F, Door().Screen.Attr.Get());
  EXPECT_EQ(AnsiTextAttr(0x1F, 0x1F), Output());
}

}  // namespace
