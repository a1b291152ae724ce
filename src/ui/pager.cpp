/*
 * Pages long output: each line's screen rows, counted from its visible characters, add up until
 * the next line would overflow the page, when a More prompt asks whether to go on. Once Q is
 * pressed the pager stays stopped and writes nothing more.
 */
#include "ui/pager.h"

#include <algorithm>

#include "doorkit/ansi.h"
#include "platform/text.h"
#include "ui/dialog.h"

namespace {

const char* const kMorePrompt =
    "|0E-- More -- |07(|0EQ|07=|0Equit|07, any other key=continue|07)|0E: ";

// Carriage return, blanks over the prompt, carriage return.
const std::string kEraseLine = "\r" + std::string(60, ' ') + "\r";

// Characters that take a column: colour codes and escape sequences do not.
int64_t VisibleWidth(const std::string& AText) {
  int64_t width = 0;
  for (char c : StripAnsiSequences(StripPipeCodes(AText))) {
    if (static_cast<unsigned char>(c) >= ' ') ++width;
  }
  return width;
}

}  // namespace

int32_t ScreenRows(const std::string& AText) {
  const int64_t width = VisibleWidth(AText);
  // Rounds up: 81 visible characters fill 2 rows, and an empty line still takes 1.
  return static_cast<int32_t>(std::max<int64_t>(1, (width + kScreenColumns - 1) / kScreenColumns));
}

TPager::TPager(TTerminal& ATerm, int32_t APageSize)
    : FTerm(ATerm), FPageSize(std::max<int32_t>(APageSize, 4)) {}

bool TPager::WriteLn(const std::string& AText) {
  if (FStopped) return false;
  const int32_t rows = ScreenRows(AText);
  // FRows > 0 lets a line taller than the page be written at the top of a page without a prompt.
  if (FRows > 0 && FRows + rows > FPageSize) {
    if (!AskToGoOn()) {
      FStopped = true;
      return false;
    }
    FRows = 0;
  }
  FTerm.WriteLn(AText);
  FRows += rows;
  return true;
}

bool TPager::AskToGoOn() {
  FTerm.Write(kMorePrompt);
  const char key = UpperCaseChar(ReadPlainKey(FTerm));
  FTerm.Write(kEraseLine);
  return key != 'Q';
}
