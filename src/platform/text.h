// Plain text helpers every layer uses: case, blanks, numbers, pipe codes,
// counts in words and figures filled into a line.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// The value of a hexadecimal digit, or -1.
int HexDigitValue(char c);
// The value of a pipe code starting at text[i] ("|" + two hex digits), or -1.
int PipeCodeAt(const std::string& text, size_t i);

// Removes pipe colour codes ("|" + two hex digits), keeping everything else.
std::string StripPipeCodes(const std::string& AText);

// The text with every control byte (below 32, and 127) turned into a blank,
// so it stays one line in a file and cannot move another caller's cursor.
// Pipe colour codes and every other byte stay as they are.
std::string OneLine(const std::string& AText);

// ASCII letters only: every other byte stays as it is.
char UpperCaseChar(char c);
char LowerCaseChar(char c);
std::string UpperCase(std::string s);
std::string LowerCase(std::string s);
std::string TrimSpaces(const std::string& s);  // blanks and control characters at both ends

// Columns of text. LeftJust and RightJust pad with blanks on the right or the
// left to AWidth characters and never cut; FitLeft and FitRight do the same
// and cut longer text to its first AWidth characters.
std::string LeftJust(const std::string& AText, int64_t AWidth);
std::string RightJust(const std::string& AText, int64_t AWidth);
std::string RightJust(int64_t AValue, int64_t AWidth);  // the value in decimal
std::string FitLeft(const std::string& AText, int64_t AWidth);
std::string FitRight(const std::string& AText, int64_t AWidth);

// The one reading of whole numbers. A decimal number is an optional sign and
// at least one digit, nothing else; false when the text is not one or the
// value does not fit 64 bits.
bool TryStrToInt64(const std::string& s, int64_t& out);
// The number, or ADefault when the text is not one.
int64_t TokenToInt64(const std::string& S, int64_t ADefault);
// As TryStrToInt64 after leading blanks and tabs; false beyond 32 bits.
bool TryStrToInt32(const std::string& s, int32_t& out);

// A whole number in decimal, as the screens show a figure.
std::string Num(int64_t AValue);
// "" when ACount is 1, otherwise "s".
std::string Plurals(int64_t ACount);
// "was" when ACount is 1, otherwise "were".
std::string WasWere(int64_t ACount);

// The word ending that goes with a count, such as Plurals.
using TSuffixFn = std::string (*)(int64_t);
// AFormat filled in: "%d" becomes AValue in decimal, "%s" ASuffix(AValue)
// and "%%" one percent sign.
std::string FormatNum(const std::string& AFormat, int64_t AValue, TSuffixFn ASuffix = Plurals);
// A report line: five spaces, ACount right-aligned in seven places, then ARest.
std::string CountLine(int64_t ACount, const std::string& ARest);
