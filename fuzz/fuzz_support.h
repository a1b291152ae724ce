// What every fuzz target shares: a checked property that stops the run, a
// scratch directory, a fresh door in a known state, and a small
// deterministic source of choices drawn from the input itself.
#pragma once
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "doorkit/hooks.h"
#include "platform/clock.h"
#include "platform/program_end.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

// A broken property: report it and abort, which both libFuzzer and the
// replay driver treat as a finding.
#define FUZZ_CHECK(cond)                                                               \
  do {                                                                                 \
    if (!(cond)) {                                                                     \
      std::fprintf(stderr, "%s:%d: property failed: %s\n", __FILE__, __LINE__, #cond); \
      std::abort();                                                                    \
    }                                                                                  \
  } while (0)

// A directory of the process's own, removed when the process ends; its name
// ends with "/".
inline const std::string& FuzzDir() {
  static const std::string dir = [] {
    char tmpl[] = "/tmp/varkand-fuzz-XXXXXX";
    const char* made = ::mkdtemp(tmpl);
    if (!made) std::abort();
    static std::string path = made;
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(path, ec);
    });
    return path + "/";
  }();
  return dir;
}

// Handlers whose hang-up only returns (the kit then ends the program).
class TQuietHangupHandlers final : public TDoorHandlers {
 public:
  void OnHangup(TDoor&) override {}
};

// A fresh door as a test starts it: the test clock, an ending that throws
// TProgramEnded, and a quiet hang-up.
inline void PrepareDoor(TDoor& ADoor) {
  static TQuietHangupHandlers quiet;
  ADoor.Handlers = &quiet;
  SetTestClock(EncodeDateTime(2026, 3, 14, 15, 9, 26));
  ThrowOnProgramEnd();
}

// Choices taken from the front of the input; past its end every choice is 0.
class TFuzzInput {
 public:
  TFuzzInput(const uint8_t* data, size_t size) : FData(data), FSize(size) {}

  uint8_t Byte() { return FPos < FSize ? FData[FPos++] : 0; }
  // A byte string of at most AMax bytes: a length byte, then the bytes.
  std::string Bytes(size_t AMax) {
    size_t n = Byte() % (AMax + 1);
    if (n > FSize - FPos) n = FSize - FPos;
    std::string s(reinterpret_cast<const char*>(FData + FPos), n);
    FPos += n;
    return s;
  }
  std::string Rest() {
    std::string s(reinterpret_cast<const char*>(FData + FPos), FSize - FPos);
    FPos = FSize;
    return s;
  }

 private:
  const uint8_t* FData;
  size_t FSize;
  size_t FPos = 0;
};

inline std::string AsText(const uint8_t* data, size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}
