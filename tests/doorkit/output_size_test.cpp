#include <ctime>
#include <string>

#include "doorkit/door.h"
#include "doorkit/output.h"
#include "support/door_fixture.h"

namespace {

class OutputSizeTest : public DoorTest {};

// A text's cost grows with its length alone, however many colour codes it
// holds.
TEST_F(OutputSizeTest, MegabyteWithBacktickCodesIsWrittenQuickly) {
  DoorSession.GravWrite = true;
  std::string text;
  while (text.size() < (1u << 20)) text += "`2ab`r1c`x|0Fd";
  const std::clock_t start = std::clock();  // processor time: a busy machine does not count
  DoorWrite(text);
  EXPECT_LT(std::clock() - start, CLOCKS_PER_SEC);
  std::string out = Output();
  EXPECT_EQ(std::string::npos, out.find('`'));
  EXPECT_NE(std::string::npos, out.find("ab"));
}

}  // namespace
