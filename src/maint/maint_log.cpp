/*
 * Sends log lines to plain output and keeps the run's failure count in a file-level counter that
 * ResetMaintErrors zeroes.
 */
#include "maint/maint_log.h"

#include "platform/plain_output.h"

namespace {

constexpr size_t kShownNameLength = 100;

int32_t gErrors = 0;

}  // namespace

void MaintLog(const std::string& S) {
  PlainWriteLn(S);
}

void MaintLogEmpty() {
  PlainWriteLn();
}

void MaintLogError(const std::string& S) {
  MaintLog(S);
  ++gErrors;
}

int32_t MaintErrorCount() {
  return gErrors;
}

void ResetMaintErrors() {
  gErrors = 0;
}

std::string ShownName(const std::string& AName) {
  std::string shown = AName.substr(0, kShownNameLength);
  for (char& c : shown) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (byte < 32 || byte == 127) c = '?';
  }
  // Example: a 150-character name shows its first 100 characters followed by "...".
  if (AName.size() > kShownNameLength) shown += "...";
  return shown;
}
