#include "support/door_fixture.h"

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>

#include "doorkit/crt.h"
#include "doorkit/current_door.h"
#include "platform/files.h"
#include "platform/program_end.h"
#include "platform/random.h"
#include "rules/session.h"

void TScriptedRandom::Expect(std::vector<std::pair<int64_t, int64_t>> draws) {
  FDraws = std::move(draws);
  FNext = 0;
  FActive = true;
  SetRandomSource([this](int64_t n) -> int64_t {
    if (FNext >= FDraws.size()) {
      ADD_FAILURE() << "unexpected extra draw Random(" << n << ")";
      return 0;
    }
    auto [expectedN, value] = FDraws[FNext++];
    EXPECT_EQ(expectedN, n) << "draw #" << FNext << " made with another n";
    return value;
  });
}

void TScriptedRandom::VerifyAllUsed() {
  EXPECT_EQ(FDraws.size(), FNext) << "scripted draws left unused";
}

DoorTest::DoorTest()
    : FDoor(std::make_unique<TDoor>(Io)), FCurrent(std::make_unique<TCurrentDoor>(*FDoor)) {}

DoorTest::~DoorTest() = default;

TDoor& DoorTest::NewDoor() {
  FCurrent.reset();
  FDoor = std::make_unique<TDoor>(Io);
  FCurrent = std::make_unique<TCurrentDoor>(*FDoor);
  PrepareDoor(*FDoor);
  return *FDoor;
}

void DoorTest::SetUp() {
  char tmpl[] = "/tmp/varkand-test-XXXXXX";
  const char* made = mkdtemp(tmpl);
  ASSERT_NE(made, nullptr);
  TempDir = made;
  PrepareDoor(Door());
  SetTestClock(EncodeDateTime(2026, 3, 14, 15, 9, 26));
  ThrowOnProgramEnd();
  Session.Reset();
}

void DoorTest::TearDown() {
  if (Draws.Active()) Draws.VerifyAllUsed();
  SetRandomSource(nullptr);
  ClearTestClock();
  SetProgramEndHandler(nullptr);
  RunExitActions();
  ReleaseConnectionSignals();
  FCurrent.reset();
  FDoor.reset();
  Session.Reset();
  std::error_code ec;
  std::filesystem::remove_all(TempDir, ec);
}

std::string DoorTest::WriteFile(const std::string& relative, const std::string& content) {
  std::string path = Path(relative);
  EnsureDirectory(DirectoryOf(path));
  WriteFileAtomic(path, content);
  return path;
}
