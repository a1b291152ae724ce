// Pipe-code translation and small text helpers.
#pragma once
#include <cstdint>
#include <string>

// "|" + two hex digits becomes the ANSI sequence of that PC attribute.
std::string PipeToAnsi(const std::string& AText);

// Removes pipe colour codes ("|" + two hex digits), keeping everything else.
std::string StripPipeCodes(const std::string& AText);

std::string UpperCase(std::string s);
std::string LowerCase(std::string s);
std::string TrimSpaces(const std::string& s);  // blanks and control characters at both ends

// Decimal number with optional leading blanks and sign; nothing else allowed
// (trailing blanks included). Returns false when the text is not one or does
// not fit 32 bits.
bool TryStrToInt32(const std::string& s, int32_t& out);
