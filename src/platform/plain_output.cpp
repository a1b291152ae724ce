#include "platform/plain_output.h"

#include <cstdio>

#include "platform/text.h"

void PlainWrite(const std::string& AText) {
  const std::string plain = StripPipeCodes(AText);
  std::fwrite(plain.data(), 1, plain.size(), stdout);
  std::fflush(stdout);
}

void PlainWriteLn(const std::string& AText) {
  PlainWrite(AText + "\n");
}
