/*
 * String helpers that work on bytes. A pipe colour code is a '|' followed by two hex digits, case
 * changes touch ASCII letters only, and number parsing accepts an optional sign and decimal digits
 * that fit.
 */
#include "platform/text.h"

#include <climits>

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

int PipeCodeAt(const std::string& text, size_t i) {
  // Both digits must lie inside the text: "|0F" at 0 in a three-byte text gives 15, while "|0" at
  // the end stays plain text.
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
      // Skips the two digits, and the loop's increment skips the bar: "|07Hi" becomes "Hi".
      i += 2;
      continue;
    }
    out.push_back(AText[i]);
  }
  return out;
}

std::string OneLine(const std::string& AText) {
  std::string line = AText;
  for (char& c : line) {
    const auto byte = static_cast<unsigned char>(c);
    // Control bytes and DEL become spaces; bytes from 128 up are kept.
    if (byte < 32 || byte == 127) c = ' ';
  }
  return line;
}

char UpperCaseChar(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

char LowerCaseChar(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string UpperCase(std::string s) {
  for (char& c : s) c = UpperCaseChar(c);
  return s;
}

std::string LowerCase(std::string s) {
  for (char& c : s) c = LowerCaseChar(c);
  return s;
}

std::string TrimSpaces(const std::string& s) {
  size_t start = 0;
  size_t end = s.size();
  while (start < end && static_cast<unsigned char>(s[start]) <= ' ') ++start;
  while (end > start && static_cast<unsigned char>(s[end - 1]) <= ' ') --end;
  // Every byte up to and including the space counts as blank, so tabs and line ends are trimmed
  // too.
  return s.substr(start, end - start);
}

bool TryStrToInt64(const std::string& s, int64_t& out) {
  size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  // An empty string or a lone sign is not a number; a space anywhere also makes the parse fail.
  if (i >= s.size()) return false;
  // Accumulate as a negative number so that INT64_MIN fits.
  int64_t value = 0;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    const int digit = s[i] - '0';
    // Division truncates toward zero, so for these negative values this is the smallest value that
    // still fits after the next digit. At the last digit of "9223372036854775808", value
    // -922337203685477580 equals (INT64_MIN + 8) / 10, passes, and reaches INT64_MIN.
    if (value < (INT64_MIN + digit) / 10) return false;
    value = value * 10 - digit;
  }
  if (!negative) {
    // INT64_MIN has no positive counterpart, so the same digits without a minus sign fail.
    if (value == INT64_MIN) return false;
    value = -value;
  }
  out = value;
  return true;
}

int64_t TokenToInt64(const std::string& S, int64_t ADefault) {
  int64_t value = 0;
  return TryStrToInt64(S, value) ? value : ADefault;
}

bool TryStrToInt32(const std::string& s, int32_t& out) {
  // Leading spaces and tabs are skipped; trailing ones still make the parse fail.
  const size_t start = s.find_first_not_of(" \t");
  int64_t value = 0;
  if (start == std::string::npos || !TryStrToInt64(s.substr(start), value)) return false;
  if (value > INT32_MAX || value < INT32_MIN) return false;
  out = static_cast<int32_t>(value);
  return true;
}

namespace {

std::string Blanks(const std::string& AText, int64_t AWidth) {
  const int64_t missing = AWidth - static_cast<int64_t>(AText.size());
  return missing > 0 ? std::string(static_cast<size_t>(missing), ' ') : std::string();
}

std::string CutTo(const std::string& AText, int64_t AWidth) {
  return AText.substr(0, static_cast<size_t>(AWidth > 0 ? AWidth : 0));
}

}  // namespace

std::string LeftJust(const std::string& AText, int64_t AWidth) {
  return AText + Blanks(AText, AWidth);
}

std::string RightJust(const std::string& AText, int64_t AWidth) {
  return Blanks(AText, AWidth) + AText;
}

std::string RightJust(int64_t AValue, int64_t AWidth) {
  return RightJust(std::to_string(AValue), AWidth);
}

// Cuts, then pads: FitLeft("abcdef", 4) is "abcd" and FitLeft("ab", 4) is "ab  ". LeftJust alone
// never cuts, and a negative width cuts to nothing.
std::string FitLeft(const std::string& AText, int64_t AWidth) {
  return LeftJust(CutTo(AText, AWidth), AWidth);
}

std::string FitRight(const std::string& AText, int64_t AWidth) {
  return RightJust(CutTo(AText, AWidth), AWidth);
}

std::string Num(int64_t AValue) {
  return std::to_string(AValue);
}

std::string Plurals(int64_t ACount) {
  return ACount == 1 ? "" : "s";
}

std::string WasWere(int64_t ACount) {
  return ACount == 1 ? "was" : "were";
}

std::string FormatNum(const std::string& AFormat, int64_t AValue, TSuffixFn ASuffix) {
  std::string out;
  for (size_t i = 0; i < AFormat.size(); ++i) {
    // A '%' as the last character has no code and is copied as it is.
    const char code = i + 1 < AFormat.size() && AFormat[i] == '%' ? AFormat[i + 1] : 0;
    if (code == 'd') {
      out += std::to_string(AValue);
    } else if (code == 's') {
      out += ASuffix(AValue);
    } else if (code == '%') {
      out += '%';
    } else {
      // An unknown code such as "%x" lands here too: the '%' is copied on this pass and the 'x' on
      // the next.
      out += AFormat[i];
      continue;
    }
    ++i;
  }
  return out;
}

std::string CountLine(int64_t ACount, const std::string& ARest) {
  return "     |07" + RightJust(ACount, 7) + ARest;
}
