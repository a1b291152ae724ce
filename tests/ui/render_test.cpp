/*
 * Tests the Ctrl-Y text commands. RenderCtrlY reads a Ctrl-Y, a command letter in either case and
 * one argument character, and turns them into a pipe colour code, a bell, a clear-screen escape or
 * line breaks. It drops unknown commands and a command cut off at the end, and passes other text
 * unchanged. DisplayCtrlYFile renders a file's text once, without its trailing Ctrl-Z bytes, and
 * writes nothing for an empty or missing file.
 */
#include "ui/render.h"

#include "support/feature_fixture.h"

namespace {

const std::string Y(1, kCtrlY);

class RenderTest : public FeatureTest {};

TEST_F(RenderTest, CtrlYCommands) {
  struct {
    std::string in, out;
  } cases[] = {
      {"plain |0Etext\r\n`x", "plain |0Etext\r\n`x"},
      {Y + "C5", "|0E"},
      {Y + "c5", "|0E"},
      {Y + "cE", "|06"},
      {Y + "ce", "|06"},
      {Y + "cx", "|07"},
      {Y + "c0", "|00"},
      {Y + "b9", "\a"},
      {Y + "fz", "\x1b[2J\x1b[H"},
      {Y + "n3", "\r\n\r\n\r\n"},
      {Y + "n0", ""},
      {Y + "nx", "\r\n"},
      {Y + "o1", "|70"},
      {Y + "o0", "|07"},
      {Y + "z1", ""},
      {Y + "a1", ""},
      {"ab" + Y + "c", "ab"},
      {"ab" + Y, "ab"},
      {Y + Y + "c5x", "5x"},  // the second Ctrl-Y is taken as the letter
      {"a" + Y + "c1b" + Y + "N2c", "a|0Fb\r\n\r\nc"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.out, RenderCtrlY(c.in)) << c.in;
}

TEST_F(RenderTest, LookupColorFollowsThePalette) {
  EXPECT_EQ("0F", LookupColor('1'));
  EXPECT_EQ("0F", LookupColor('F'));
  EXPECT_EQ("0B", LookupColor('A'));
  // Characters outside the palette fall back to 07, as the cx command does.
  EXPECT_EQ("07", LookupColor('g'));
  EXPECT_EQ("07", LookupColor('\0'));
}

TEST_F(RenderTest, DisplayFileWritesOnceWithoutTrailingCtrlZ) {
  DisplayCtrlYFile(Term, WriteFile("a.txt", "|0Ehi" + Y + "n2there\x1a\x1a"));
  EXPECT_EQ("|0Ehi\r\n\r\nthere", Output());
  DisplayCtrlYFile(Term, WriteFile("z.txt", "\x1a\x1a\x1a"));
  EXPECT_EQ("", Output());
  DisplayCtrlYFile(Term, WriteFile("e.txt", ""));
  EXPECT_EQ("", Output());
  DisplayCtrlYFile(Term, Path("missing.txt"));
  EXPECT_EQ("", Output());
}

TEST_F(RenderTest, DisplayTranslatesPipeCodesInGameMode) {
  Door().DoorSession.PipeWrite = true;
  DisplayCtrlYFile(Term, WriteFile("a.txt", Y + "c5x"));
  std::string out = Output();
  // With PipeWrite on, the |0E from c5 must reach the transport as an ANSI escape instead.
  EXPECT_EQ(std::string::npos, out.find("|0E"));
  EXPECT_EQ('x', out.back());
  EXPECT_NE(std::string::npos, out.find("\x1b["));
}

}  // namespace
