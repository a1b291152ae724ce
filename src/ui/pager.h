// Long output a screen at a time: after a page of lines the caller is asked
// whether to go on ("-- More --"); Q stops the output.
#pragma once
#include <cstdint>
#include <string>

#include "doorkit/caller_terminal.h"

// Lines a page on a 24-line screen, leaving a row for the prompt and one
// for the line the caller last typed.
inline constexpr int32_t kPageLines = 22;
inline constexpr int32_t kScreenColumns = 80;

// The rows a line fills on an 80-column screen, at least one: its colour
// codes take no room and a longer line wraps.
int32_t ScreenRows(const std::string& AText);

class TPager {
 public:
  // A page holds at least 4 lines.
  explicit TPager(TTerminal& ATerm, int32_t APageSize = kPageLines);

  // Writes one line, first asking the caller when it would not fit on the
  // page. False, with nothing written, once the caller has stopped.
  bool WriteLn(const std::string& AText = std::string());
  bool Stopped() const { return FStopped; }

 private:
  // Shows the prompt and reads the answer; false when the caller stops.
  bool AskToGoOn();

  TTerminal& FTerm;
  int32_t FPageSize;
  int32_t FRows = 0;
  bool FStopped = false;
};
