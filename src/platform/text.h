// Plain text helpers every layer uses: case, blanks, numbers, pipe codes.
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

std::string UpperCase(std::string s);
std::string LowerCase(std::string s);
std::string TrimSpaces(const std::string& s);  // blanks and control characters at both ends

// Decimal number with optional leading blanks and sign; nothing else allowed
// (trailing blanks included). Returns false when the text is not one or does
// not fit 32 bits.
bool TryStrToInt32(const std::string& s, int32_t& out);
