/*
 * Gives each test a fresh directory from mkdtemp, a fixed test clock, program end thrown instead
 * of exiting, and an optional scripted random source. TearDown checks an active script, then
 * undoes each of these and removes the directory.
 */
#include "support/temp_fixture.h"

#include <stdlib.h>

#include <filesystem>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/program_end.h"
#include "platform/random.h"

void TScriptedRandom::Expect(std::vector<std::pair<int64_t, int64_t>> draws) {
  FDraws = std::move(draws);
  FNext = 0;
  FActive = true;
  // The source keeps this, so TearDown clears it before Draws goes away.
  SetRandomSource([this](int64_t n) -> int64_t {
    if (FNext >= FDraws.size()) {
      ADD_FAILURE() << "unexpected extra draw Random(" << n << ")";
      return 0;
    }
    // FNext is already advanced here, so the message numbers draws from 1.
    auto [expectedN, value] = FDraws[FNext++];
    EXPECT_EQ(expectedN, n) << "draw #" << FNext << " made with another n";
    return value;
  });
}

void TScriptedRandom::VerifyAllUsed() {
  EXPECT_EQ(FDraws.size(), FNext) << "scripted draws left unused";
}

void TempDirTest::SetUp() {
  char tmpl[] = "/tmp/varkand-test-XXXXXX";
  const char* made = mkdtemp(tmpl);
  ASSERT_NE(made, nullptr);
  TempDir = made;
  SetTestClock(EncodeDateTime(2026, 3, 14, 15, 9, 26));
  ThrowOnProgramEnd();
}

void TempDirTest::TearDown() {
  if (Draws.Active()) Draws.VerifyAllUsed();
  SetRandomSource(nullptr);
  ClearTestClock();
  SetProgramEndHandler(nullptr);
  RunExitActions();
  std::error_code ec;
  // The error_code form keeps a failed removal from throwing in TearDown.
  std::filesystem::remove_all(TempDir, ec);
}

std::string TempDirTest::WriteFile(const std::string& relative, const std::string& content) {
  std::string path = Path(relative);
  EnsureDirectory(DirectoryOf(path));
  WriteFileAtomic(path, content);
  return path;
}
