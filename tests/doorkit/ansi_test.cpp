#include "doorkit/ansi.h"

#include <gtest/gtest.h>

#include "doorkit/text_attr.h"

namespace {

const std::string E = "\x1b[";

struct AnsiCase {
  uint8_t tracked;
  std::string (*build)();
  std::string expected;
};

TEST(Ansi, WorkedResults) {
  const AnsiCase cases[] = {
      {0x07, [] { return AnsiTextAttr(0x1F); }, E + "1;37m" + E + "44m"},
      {0x07, [] { return AnsiTextAttr(0x0C); }, E + "1;31m" + E + "40m"},
      {0x07, [] { return AnsiTextAttr(0x07); }, E + "0;37m" + E + "40m" + E + "40m"},
      {0x17, [] { return AnsiTextAttr(0x07); }, E + "0;37m" + E + "44m" + E + "40m"},
      {0x07, [] { return AnsiTextColour(14); }, E + "1;33m"},
      {0x1E, [] { return AnsiTextColour(6); }, E + "0;33m" + E + "44m"},
      {0x4E, [] { return AnsiBlink(false); }, E + "0m" + E + "41m" + E + "1;33m"},
      {0x07, [] { return AnsiBlink(true); }, E + "5m"},
      {0x07, [] { return AnsiClrScr(); }, E + "2J" + E + "1;1f"},
      {0x07, [] { return AnsiTextBackground(9); }, E + "44m"},
      {0x07, [] { return AnsiTextColour(0); }, E + "0;30m" + E + "40m"},
      {0x07, [] { return AnsiTextColour(30); }, E + "1;33m"},
      {0x07, [] { return AnsiGotoXY(5, 3); }, E + "3;5f"},
      {0x07, [] { return AnsiCursorDown(255) + AnsiCursorLeft(0); }, E + "255B" + E + "0D"},
  };
  for (const auto& c : cases) {
    SetTextAttr(c.tracked);
    EXPECT_EQ(c.expected, c.build());
  }
  SetTextAttr(7);
}

TEST(Ansi, TrackedAttributeUpdates) {
  SetTextAttr(0x9C);
  SetTextColour(12);
  EXPECT_EQ(0x1C, GetTextAttr());
  SetTextAttr(0x0F);
  SetTextBackground(4);
  EXPECT_EQ(0x4F, GetTextAttr());
  SetTextAttr(7);
}

}  // namespace
