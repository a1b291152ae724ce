/*
 * Translates pipe colour codes to ANSI sequences in one pass over the text.
 */
#include "doorkit/stringutils.h"

#include "doorkit/ansi.h"

std::string PipeToAnsi(const std::string& AText, uint8_t ATracked) {
  if (AText.size() < 3) return AText;
  std::string out;
  out.reserve(AText.size() + 16);
  for (size_t i = 0; i < AText.size(); ++i) {
    int value = PipeCodeAt(AText, i);
    if (value < 0) {
      out.push_back(AText[i]);
      continue;
    }
    // "|8F" is 143 and becomes attribute 15.
    if (value > 127) value -= 128;
    out += AnsiTextAttr(static_cast<uint8_t>(value), ATracked);
    // Skips the two digits; the loop's own step passes the pipe.
    i += 2;
  }
  return out;
}
