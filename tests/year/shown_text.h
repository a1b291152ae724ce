// What an outcome's lines look like on the caller's screen: each line and
// a line break.
#pragma once
#include <string>

#include "combat/action_rules.h"

inline std::string ShownText(const TShownLines& ALines) {
  std::string out;
  for (const std::string& line : ALines) out += line + "\r\n";
  return out;
}
