// A file's bytes and lines as a test checks them; a missing file reads as
// empty.
#pragma once
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

inline std::string ReadAll(const std::string& APath) {
  std::ifstream in(APath, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The lines up to each LF; a CR before it stays.
inline std::vector<std::string> FileLines(const std::string& APath) {
  std::ifstream in(APath, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}
