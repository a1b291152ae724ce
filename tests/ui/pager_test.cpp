/*
 * Tests the pager. ScreenRows counts the rows a line fills on an 80-column screen, giving pipe
 * colour codes and ANSI escapes no room: 81 characters take 2 rows, 300 take 4. TPager writes
 * lines until the next would pass its page of rows, shows the More prompt, then blanks it and goes
 * on, or after Q refuses all further output.
 */
#include "ui/pager.h"

#include "doorkit/door.h"
#include "support/call_fixture.h"

namespace {

const std::string MORE_PROMPT =
    "|0E-- More -- |07(|0EQ|07=|0Equit|07, any other key=continue|07)|0E: ";
// A carriage return, 60 spaces and a carriage return blank the prompt's row before the next line.
const std::string ERASE = "\r" + std::string(60, ' ') + "\r";

class PagerTest : public CallTest {
 protected:
  void SetUp() override {
    CallTest::SetUp();
    Door().DoorSession.PipeWrite = false;
  }
};

TEST(ScreenRows, ColourCodesTakeNoRoomAndLongLinesWrap) {
  const struct {
    std::string text;
    int32_t rows;
  } cases[] = {
      {"", 1},
      {std::string(80, 'x'), 1},
      {std::string(81, 'x'), 2},
      {"|0E" + std::string(78, 'x') + "|07|0F", 1},
      {"\x1b[1;33m" + std::string(80, 'x') + "\x1b[0m", 1},
      {std::string(300, 'x'), 4},
      {"|XY" + std::string(78, 'x'), 2},  // not a colour code: shown as typed
  };
  for (const auto& c : cases) EXPECT_EQ(c.rows, ScreenRows(c.text)) << c.text;
}

// A page holds 22 rows: five 300-character lines fill 20, so the sixth waits
// for the prompt.
TEST_F(PagerTest, WrappedLinesCountByTheRowsTheyFill) {
  const std::string wall(300, 'w');
  Io.Type(" ");
  TPager pager(Term);
  // The space typed answers the prompt, so every WriteLn, the sixth included, returns true.
  for (int i = 0; i < 6; ++i) EXPECT_TRUE(pager.WriteLn(wall));
  std::string expected;
  for (int i = 0; i < 5; ++i) expected += wall + "\r\n";
  EXPECT_EQ(expected + MORE_PROMPT + ERASE + wall + "\r\n", Output());
}

// Q, in either case, stops the output for good.
TEST_F(PagerTest, QStopsAndNothingMoreIsWritten) {
  Io.Type("q");
  // A page of four rows: the fifth line meets the prompt and reads the typed q.
  TPager pager(Term, 4);
  for (int i = 1; i <= 4; ++i) EXPECT_TRUE(pager.WriteLn("line"));
  EXPECT_FALSE(pager.Stopped());
  EXPECT_FALSE(pager.WriteLn("fifth"));
  EXPECT_TRUE(pager.Stopped());
  EXPECT_FALSE(pager.WriteLn("sixth"));
  EXPECT_EQ("line\r\nline\r\nline\r\nline\r\n" + MORE_PROMPT + ERASE, Output());
  EXPECT_TRUE(Io.Input.empty());
}

}  // namespace
