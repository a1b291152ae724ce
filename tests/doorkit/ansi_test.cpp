/*
 * Checks the ANSI escape builders against exact byte strings, each run with a starting tracked
 * attribute byte, and checks how TTextAttr masks colour and background changes.
 */
#include "doorkit/ansi.h"

#include <gtest/gtest.h>

#include "doorkit/text_attr.h"

namespace {

const std::string E = "\x1b[";

// A captureless lambda fits the function pointer; the tracked byte is passed to it, and some
// builders ignore it.
struct AnsiCase {
  uint8_t tracked;
  std::string (*build)(uint8_t tracked);
  std::string expected;
};

TEST(Ansi, WorkedResults) {
  // The tracked byte changes the output. AnsiTextAttr(0x07) emits "40m" after 0x07 but "44m" after
  // 0x17. AnsiTextColour(30) gives the same "1;33m" as 14, and AnsiGotoXY(5, 3) puts the row
  // first.
  const AnsiCase cases[] = {
      {0x07, [](uint8_t t) { return AnsiTextAttr(0x1F, t); }, E + "1;37m" + E + "44m"},
      {0x07, [](uint8_t t) { return AnsiTextAttr(0x0C, t); }, E + "1;31m" + E + "40m"},
      {0x07, [](uint8_t t) { return AnsiTextAttr(0x07, t); }, E + "0;37m" + E + "40m" + E + "40m"},
      {0x17, [](uint8_t t) { return AnsiTextAttr(0x07, t); }, E + "0;37m" + E + "44m" + E + "40m"},
      {0x07, [](uint8_t t) { return AnsiTextColour(14, t); }, E + "1;33m"},
      {0x1E, [](uint8_t t) { return AnsiTextColour(6, t); }, E + "0;33m" + E + "44m"},
      {0x4E, [](uint8_t t) { return AnsiBlink(false, t); }, E + "0m" + E + "41m" + E + "1;33m"},
      {0x07, [](uint8_t t) { return AnsiBlink(true, t); }, E + "5m"},
      {0x07, [](uint8_t) { return AnsiClrScr(); }, E + "2J" + E + "1;1f"},
      {0x07, [](uint8_t) { return AnsiTextBackground(9); }, E + "44m"},
      {0x07, [](uint8_t t) { return AnsiTextColour(0, t); }, E + "0;30m" + E + "40m"},
      {0x07, [](uint8_t t) { return AnsiTextColour(30, t); }, E + "1;33m"},
      {0x07, [](uint8_t) { return AnsiGotoXY(5, 3); }, E + "3;5f"},
      {0x07, [](uint8_t) { return AnsiCursorDown(255) + AnsiCursorLeft(0); },
       E + "255B" + E + "0D"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.expected, c.build(c.tracked));
}

// Set(0x9C) then SetColour(12) gives 0x1C: the high bit is cleared and the background bits kept.
// SetBackground(4) on 0x0F gives 0x4F.
TEST(Ansi, TrackedAttributeUpdates) {
  TTextAttr attr;
  attr.Set(0x9C);
  attr.SetColour(12);
  EXPECT_EQ(0x1C, attr.Get());
  attr.Set(0x0F);
  attr.SetBackground(4);
  EXPECT_EQ(0x4F, attr.Get());
}

}  // namespace
