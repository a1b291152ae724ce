// Drop files as tests write them.
#pragma once
#include <map>
#include <string>

// A drop file of ACount CR LF lines, empty except those given (numbered
// from 1).
inline std::string DropFileLines(int ACount, const std::map<int, std::string>& AGiven) {
  std::string text;
  for (int i = 1; i <= ACount; ++i) {
    auto it = AGiven.find(i);
    text += (it == AGiven.end() ? "" : it->second) + "\r\n";
  }
  return text;
}
