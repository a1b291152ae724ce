// A caller whose drop file declares a plain-text terminal gets the same
// texts as an ANSI caller, without a single escape sequence.
#include <map>
#include <string>

#include "doorkit/ansi.h"
#include "doorkit/dropfiles.h"
#include "doorkit/input.h"
#include "doorkit/output.h"
#include "support/door_fixture.h"
#include "support/drop_file_lines.h"

namespace {

const char kEsc = '\x1b';

class PlainTerminalTest : public DoorTest {
 protected:
  static std::string Lines(int ACount, const std::map<int, std::string>& AGiven) {
    return DropFileLines(ACount, AGiven);
  }

  void BePlain() { Door().DoorDropInfo.Emulation = etASCII; }
};

TEST_F(PlainTerminalTest, EachDropFileDecidesTheTerminal) {
  struct {
    TDropFileKind kind;
    int line;  // the line that names the terminal
    std::string value;
    bool ansi;
  } cases[] = {
      {TDropFileKind::Door32Sys, 10, "0", false},  {TDropFileKind::Door32Sys, 10, "1", true},
      {TDropFileKind::Door32Sys, 10, "2", true},   {TDropFileKind::Door32Sys, 10, "", true},
      {TDropFileKind::DoorSys, 20, "GR", true},    {TDropFileKind::DoorSys, 20, "gr", true},
      {TDropFileKind::DoorSys, 20, "NG", false},   {TDropFileKind::DoorSys, 20, "", false},
      {TDropFileKind::DorinfoDef, 10, "1", true},  {TDropFileKind::DorinfoDef, 10, "", true},
      {TDropFileKind::DorinfoDef, 10, "0", false}, {TDropFileKind::DorinfoDef, 10, "2", false},
      {TDropFileKind::InfoFile, 2, "3", true},     {TDropFileKind::InfoFile, 2, "", true},
      {TDropFileKind::InfoFile, 2, "0", false},
  };
  for (const auto& c : cases) {
    NewDoor();
    ApplyDropFileText(Door().DoorDropInfo, c.kind, Lines(52, {{c.line, c.value}}));
    DoorWrite(Door(), "|0CHi");
    DoorClrScr(Door());
    const std::string out = Output();
    const std::string label = std::to_string(static_cast<int>(c.kind)) + " '" + c.value + "'";
    EXPECT_EQ(c.ansi, out.find(kEsc) != std::string::npos) << label << ": " << out;
    if (!c.ansi) {
      EXPECT_EQ("Hi\r\n", out) << label;
    }
  }
  // Local mode, with no drop file, is an ANSI terminal.
  NewDoor();
  DoorWrite(Door(), "|0CHi");
  EXPECT_NE(std::string::npos, Output().find(kEsc));
}

TEST_F(PlainTerminalTest, ColoursClearsAndCursorMovesSendNoEscape) {
  BePlain();
  DoorWrite(Door(), "|0CHello |1Fthere|07");
  EXPECT_EQ("Hello there", Output());
  DoorClrScr(Door());
  EXPECT_EQ("\r\n", Output());
  DoorTextAttr(Door(), 0x1E);
  DoorTextBackground(Door(), 4);
  DoorTextColourAndBlink(Door(), 12, true);
  DoorCursorDown(Door(), 255);
  DoorCursorLeft(Door(), 255);
  EXPECT_EQ("", Output());
  EXPECT_EQ(0x4C, Door().Screen.Attr.Get());  // the attribute is still tracked
  Door().DoorSession.GravWrite = true;
  DoorWrite(Door(), "`4`b** ERROR: `2x`cy");
  EXPECT_EQ("** ERROR: x\r\n\r\n\r\ny", Output());
}

// Screen files may carry escape sequences of their own: the text stays,
// the sequences go, and a cleared screen leaves a blank line. ("\033" is
// ESC written in octal, where a digit may follow it.)
TEST_F(PlainTerminalTest, ScreenFilesLoseTheirEscapeSequences) {
  BePlain();
  Door().DoorSession.PipeWrite = true;
  DoorDisplayFile(Door(), WriteFile("screen.ans",
                                    "\x1b[2J\x1b[H\x1b[1;33;44mTitle\x1b[0m\n"
                                    "|0Eone\x1b[10Ctwo\0337three\x1b[?25l\n"
                                    "cut \x1b[1;3"));
  EXPECT_EQ("\r\nTitle\r\nonetwothree\r\ncut ", Output());
}

TEST_F(PlainTerminalTest, LineEditorErasesWithBackspaces) {
  BePlain();
  Io.Type("abc\b\r");
  EXPECT_EQ("ab", DoorInput(Door(), "", kDoorInputCharsAll, 0, 5, 10, 0x1F));
  const std::string bs(5, '\b');
  EXPECT_EQ(std::string(5, ' ') + bs + "abc\b \b\r\n", Output());
  // A text longer than the field scrolls by stepping back over it.
  Io.Type("abcdef\r");
  EXPECT_EQ("abcdef", DoorInput(Door(), "", kDoorInputCharsAll, 0, 3, 10, 7));
  const std::string out = Output();
  EXPECT_EQ(std::string::npos, out.find(kEsc)) << out;
  EXPECT_EQ("abc\b\b\bbcd\b\b\bcde\b\b\bdef\r\n", out.substr(6));
}

TEST(AnsiStripTest, SequencesGoTextStays) {
  struct {
    std::string in, out;
  } cases[] = {
      {"plain | text", "plain | text"},
      {"a\x1b[1;31mb\x1b[0m", "ab"},
      {"\x1b[2J\x1b[1;1fX", "\r\nX"},
      {"x\x1b[J\x1b[0Jy", "xy"},  // only erasing the whole display is a clear
      {"a\0337b\0338", "ab"},     // ESC 7, ESC 8
      {"a\x1b", "a"},
      {"a\x1b[1;3", "a"},
      {"\x1b\x1b[5mz", "[5mz"},  // ESC ESC is one pair
  };
  for (const auto& c : cases) EXPECT_EQ(c.out, StripAnsiSequences(c.in)) << c.in;
}

}  // namespace
