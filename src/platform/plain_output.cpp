/*
 * Writes text to standard output or standard error with pipe colour codes removed, flushing after
 * each write so it shows at once.
 */
#include "platform/plain_output.h"

#include <cstdio>

#include "platform/text.h"

namespace {

void WritePlain(std::FILE* AStream, const std::string& AText) {
  const std::string plain = StripPipeCodes(AText);
  std::fwrite(plain.data(), 1, plain.size(), AStream);
  std::fflush(AStream);
}

}  // namespace

void PlainWrite(const std::string& AText) {
  WritePlain(stdout, AText);
}

void PlainWriteLn(const std::string& AText) {
  PlainWrite(AText + "\n");
}

void PlainErrorLn(const std::string& AText) {
  WritePlain(stderr, AText + "\n");
}
