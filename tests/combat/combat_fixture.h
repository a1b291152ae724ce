// Two realms on a scripted door, and the files a combat action writes.
#pragma once
#include <string>
#include <vector>

#include "combat/context.h"
#include "doorkit/door.h"
#include "platform/files.h"
#include "platform/random.h"
#include "rules/session.h"
#include "support/call_fixture.h"

using TDraws = std::vector<std::pair<int64_t, int64_t>>;

// Gives each combat test two named realms, the game's directories under the test's root and the
// fixed clock TS, on top of the scripted call from CallTest.
class CombatTest : public CallTest {
 protected:
  void SetUp() override {
    CallTest::SetUp();
    Door().DoorSession.PipeWrite = false;
    Dirs = {Path("players/"), Path("data/"), Path("messages/"), Path("mail/")};
    Att.Name = "Ann Lee";
    Def.Name = "Bob Roe";
  }
  // The 0, false and {} start the starved army, the execution flag and the lines. DoFight1 changes
  // Att and Def through this context.
  TRaidContext Context() { return TRaidContext{Att, Def, Att.Name, Def.Name, 0, false, {}}; }
  // Every draw answered with 0.
  void ZeroDraws() {
    SetRandomSource([](int64_t) { return int64_t{0}; });
  }
  // Picks out one file's lines in order, each followed by a newline.
  static std::string Texts(const TRaidContext& C, TLineFile AFile) {
    std::string out;
    for (const TCombatLine& line : C.Lines)
      if (line.File == AFile) out += line.Text + "\n";
    return out;
  }
  std::string ReadOr(const std::string& APath) {
    return FileExists(APath) ? ReadFileBytes(APath) : std::string("(none)");
  }

  TGameDirs Dirs;
  TVarkandPlayer Att, Def;
  const std::string TS = "Mar 14  3:09 PM";  // the fixture's clock
};
