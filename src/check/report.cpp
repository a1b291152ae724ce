/*
 * Each finding is printed the moment it is reported, after a tag padded to one width, while
 * warnings and errors are counted. Summary turns the two counts into the closing line, and a
 * single error makes it say a call would not work.
 */
#include "check/report.h"

#include "platform/plain_output.h"

namespace {

const char* Tag(TCheckLevel ALevel) {
  switch (ALevel) {
    case TCheckLevel::Ok:
      return "ok       ";
    case TCheckLevel::Warning:
      return "warning  ";
    case TCheckLevel::Error:
      return "error    ";
  }
  return "";
}

std::string Count(int AN, const std::string& AWord) {
  // Count(1, "error") gives "1 error"; Count(0, "warning") gives "0 warnings".
  return std::to_string(AN) + " " + AWord + (AN == 1 ? "" : "s");
}

}  // namespace

void TCheckReport::Say(TCheckLevel ALevel, const std::string& AText) {
  if (ALevel == TCheckLevel::Warning) ++FWarnings;
  if (ALevel == TCheckLevel::Error) ++FErrors;
  PlainWriteLn(Tag(ALevel) + AText);
}

std::string TCheckReport::Summary() const {
  const std::string counts = "(" + Count(FErrors, "error") + ", " + Count(FWarnings, "warning") + ")";
  if (FErrors > 0) return "A call would not work " + counts + ".";
  return "A call would work " + counts + ".";
}
