/*
 * Times writing and draining text full of backtick colour codes, passing GrowsLinearly a step that
 * writes, drains and is called with growing sizes. A single 1 MiB write must also stay under ten
 * CPU seconds, and its output must lose every backtick but keep the plain text.
 */
#include <string>

#include "doorkit/output.h"
#include "support/door_fixture.h"
#include "support/growth.h"

namespace {

class OutputSizeTest : public DoorTest {};

std::string TextWithCodes(size_t ABytes) {
  std::string text;
  while (text.size() < ABytes) text += "`2ab`r1c`x|0Fd";
  return text;
}

// A text's cost grows with its length alone, however many colour codes it
// holds.
TEST_F(OutputSizeTest, TextWithBacktickCodesCostsItsLength) {
  Door().DoorSession.GravWrite = true;
  EXPECT_TRUE(GrowsLinearly(
      [this](size_t ABytes) {
        DoorWrite(Door(), TextWithCodes(ABytes));
        // Draining after each write keeps one round's bytes out of the next round's output.
        Output();
      },
      1u << 18));
  EXPECT_LT(CpuSeconds([this] { DoorWrite(Door(), TextWithCodes(1u << 20)); }), 10.0);
  std::string out = Output();
  EXPECT_EQ(std::string::npos, out.find('`'));
  EXPECT_NE(std::string::npos, out.find("ab"));
}

}  // namespace
