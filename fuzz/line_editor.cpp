// The line editor fed any keys a caller can send. Its answer is never longer
// than the maximum, adds only allowed characters to what it kept of the
// default, and
// with a password character set nothing but that character shows what was
// typed.
#include <string>

#include "doorkit/input.h"
#include "doorkit/keys.h"
#include "fuzz_support.h"
#include "support/test_transport.h"

namespace {

const std::string* const kAllowedSets[] = {&kDoorInputCharsAll, &kDoorInputCharsAlpha,
                                           &kDoorInputCharsNumeric, &kDoorInputCharsFilename};

// The output with its ANSI sequences (ESC "[" parameters and a final letter)
// taken out.
std::string WithoutAnsi(const std::string& out) {
  std::string plain;
  for (size_t i = 0; i < out.size(); ++i) {
    if (out[i] == kEsc && i + 1 < out.size() && out[i + 1] == '[') {
      i += 2;
      while (i < out.size() &&
             !((out[i] >= 'A' && out[i] <= 'Z') || (out[i] >= 'a' && out[i] <= 'z')))
        ++i;
      continue;
    }
    plain.push_back(out[i]);
  }
  return plain;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TFuzzInput in(data, size);
  const uint8_t maxLength = in.Byte() % 64;
  const uint8_t visible = in.Byte() % 64;
  const char password = (in.Byte() % 2) ? '*' : 0;
  const std::string& allowed = *kAllowedSets[in.Byte() % 4];
  const std::string defaultText = in.Bytes(80);

  TTestTransport io;
  TDoor door(io);
  PrepareDoor(door);
  door.StdIO = false;    // keys decoded as a socket caller's
  io.CarrierUp = false;  // the caller hangs up once the keys are used up
  io.Type(in.Rest());

  std::string answer;
  bool answered = false;
  try {
    answer = DoorInput(door, defaultText, allowed, password, visible, maxLength, 7);
    answered = true;
  } catch (const TProgramEnded&) {
  }

  if (answered) {
    FUZZ_CHECK(answer.size() <= maxLength);
    // Editing happens at the end: what is left of the default, then typed
    // characters, each an allowed one.
    size_t kept = 0;
    while (kept < answer.size() && kept < defaultText.size() && answer[kept] == defaultText[kept]) {
      ++kept;
    }
    for (size_t i = kept; i < answer.size(); ++i) {
      FUZZ_CHECK(allowed.find(answer[i]) != std::string::npos);
    }
  }
  if (password) {
    for (char c : WithoutAnsi(io.Output)) {
      FUZZ_CHECK(c == password || c == ' ' || c == '\b' || c == '\r' || c == '\n');
    }
  }
  return 0;
}
