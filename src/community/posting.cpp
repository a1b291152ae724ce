/*
 * Works on a copy, blanking control bytes in place so the length never changes.
 */
#include "community/posting.h"

std::string OneLine(const std::string& AText) {
  std::string line = AText;
  for (char& c : line) {
    unsigned char byte = static_cast<unsigned char>(c);
    if (byte < 32 || byte == 127) c = ' ';
  }
  return line;
}
