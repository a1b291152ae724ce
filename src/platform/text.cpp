#include "platform/text.h"

#include <cctype>
#include <climits>

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

int PipeCodeAt(const std::string& text, size_t i) {
  if (text[i] != '|' || i + 2 >= text.size()) return -1;
  int hi = HexDigitValue(text[i + 1]);
  int lo = HexDigitValue(text[i + 2]);
  if (hi < 0 || lo < 0) return -1;
  return hi * 16 + lo;
}

std::string StripPipeCodes(const std::string& AText) {
  std::string out;
  out.reserve(AText.size());
  for (size_t i = 0; i < AText.size(); ++i) {
    if (PipeCodeAt(AText, i) >= 0) {
      i += 2;
      continue;
    }
    out.push_back(AText[i]);
  }
  return out;
}

std::string UpperCase(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string LowerCase(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string TrimSpaces(const std::string& s) {
  size_t start = 0;
  size_t end = s.size();
  while (start < end && static_cast<unsigned char>(s[start]) <= ' ') ++start;
  while (end > start && static_cast<unsigned char>(s[end - 1]) <= ' ') --end;
  return s.substr(start, end - start);
}

bool TryStrToInt32(const std::string& s, int32_t& out) {
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  if (i >= s.size()) return false;
  int64_t value = 0;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    value = value * 10 + (s[i] - '0');
    if (value > static_cast<int64_t>(INT32_MAX) + 1) return false;
  }
  if (negative) value = -value;
  if (value > INT32_MAX || value < INT32_MIN) return false;
  out = static_cast<int32_t>(value);
  return true;
}
