#include <stdlib.h>

#include "doorkit/door.h"
#include "entry/run_modes.h"
#include "rules/session.h"
#include "support/door_fixture.h"

namespace {

class EntryTest : public DoorTest {
 protected:
  void SetUp() override {
    DoorTest::SetUp();
    DoorSession.PipeWrite = false;
  }
  void TearDown() override {
    unsetenv("VARKAND_CONFIG");
    DoorTest::TearDown();
  }
  void Run(std::vector<std::string> args) {
    args.insert(args.begin(), Path("bin/varkand"));
    Session.SetCommandLine(args);
    RunProgram();
  }
  void UseConfig(const std::string& content) {
    setenv("VARKAND_CONFIG", WriteFile("Vrk.Config", content).c_str(), 1);
  }
};

TEST_F(EntryTest, RunModeSwitchesAreCaseBlindAndLastWins) {
  struct {
    std::vector<std::string> args;
    TVrkRunMode mode;
  } cases[] = {
      {{}, rmGame},
      {{"-MAINT"}, rmMaint},
      {{"--Maint"}, rmMaint},
      {{"-maint", "-util"}, rmUtil},
      {{"-util", "-maint"}, rmMaint},
      {{"-N3", "-S7", "-maint"}, rmMaint},
      {{"/maint"}, rmGame},
      {{"-INFO"}, rmInfo},
      {{"--upvrk"}, rmUpVrk},
  };
  for (const auto& c : cases) {
    auto args = c.args;
    args.insert(args.begin(), "varkand");
    Session.SetCommandLine(args);
    Session.DetectRunMode();
    EXPECT_EQ(c.mode, Session.RunMode()) << (c.args.empty() ? "" : c.args.back());
  }
}

TEST_F(EntryTest, ReservedModesPrintTheirLine) {
  UseConfig("BOOM=1\n");
  DoorSession.PipeWrite = true;
  Run({"-Info"});
  EXPECT_EQ("\x1b[1;33m\x1b[40m[INFO mode not yet implemented]\x1b[0;37m\x1b[40m\x1b[40m\r\n",
            Output());
  Run({"-upvrk"});
  EXPECT_NE(std::string::npos, Output().find("[UPVRK mode not yet implemented]"));
}

TEST_F(EntryTest, NoConfigurationGivesTheFatalReport) {
  setenv("VARKAND_CONFIG", Path("missing.cfg").c_str(), 1);
  Io.Type("x");
  Run({"-info"});
  std::string out = Output();
  EXPECT_NE(std::string::npos,
            out.find("** ERROR: \x1b[0;32m\x1b[40m\x1b[0m\x1b[40m\x1b[0;32m\x1b[40mVrk.Config not "
                     "found. Set VARKAND_CONFIG=/path/to/Vrk.Config"));
  EXPECT_EQ("Hit a key to quit ", out.substr(out.size() - 18));
  EXPECT_TRUE(Io.Input.empty());
}

TEST_F(EntryTest, MissingBoomNamesTheFile) {
  for (const std::string& content :
       std::vector<std::string>{"SFEED=3\n", "BOOM=0\n", std::string("\0\x01\xfe", 3)}) {
    UseConfig(content);
    Io.Type("x");
    Run({"-maint"});
    EXPECT_NE(std::string::npos, Output().find("Vrk.Config at " + Path("Vrk.Config") +
                                               " loaded but BOOM marker is missing/zero."));
  }
}

TEST_F(EntryTest, ConfigurationNextToTheProgramIsFound) {
  unsetenv("VARKAND_CONFIG");
  WriteFile("bin/varkand.cfg", "BOOM=1\n");
  Session.SetCommandLine({Path("bin/varkand")});
  EXPECT_EQ(Path("bin/varkand.cfg"), Session.FindConfigFile());
  setenv("VARKAND_CONFIG", Path("nope").c_str(), 1);
  EXPECT_EQ(Path("bin/varkand.cfg"), Session.FindConfigFile());
  WriteFile("bin/Vrk.Config", "BOOM=1\n");
  EXPECT_EQ(Path("bin/Vrk.Config"), Session.FindConfigFile());
}

}  // namespace
