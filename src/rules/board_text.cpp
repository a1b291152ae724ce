/*
 * Builds the boards' text: a file body with each line ended by CR LF, a two-line heading, and one
 * line per realm in fixed columns.
 */
#include "rules/board_text.h"

#include "platform/text.h"

namespace {

constexpr int64_t kBesideWidth = 16;

}  // namespace

std::string BoardFileText(const std::vector<std::string>& ALines) {
  std::string content;
  for (const std::string& line : ALines) content += line + "\r\n";
  return content;
}

std::vector<std::string> BoardHeading(const std::string& ATitle) {
  return {"  |06" + ATitle, " "};
}

std::string TopBoardLine(int64_t APlace, const std::string& ATitle, const std::string& AName,
                         int64_t AValue, const std::string& ABeside) {
  // Place, title, name and figure take 2, 8, 20 and 8 columns, and longer text is cut to its first
  // characters: a figure of 123456789 shows as 12345678.
  std::string line = "|07" + FitRight(std::to_string(APlace), 2) + "|05. |02" + FitLeft(ATitle, 8) +
                     " " + FitLeft(AName, 20);
  if (!ABeside.empty()) line += " |05" + FitLeft(ABeside, kBesideWidth);
  return line + " |03" + FitRight(std::to_string(AValue), 8);
}
