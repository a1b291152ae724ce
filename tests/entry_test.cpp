/*
 * Tests of the program's entry: which run mode the command line picks, when usage is asked for,
 * where the configuration file is found, the fatal report for a missing or bad configuration, and
 * the exit code each run gives its scheduler. The EntryTest fixture clears the shared Session
 * before and after each test and drops VARKAND_CONFIG afterwards. Run puts a program path inside
 * the test's directory in front of the arguments and calls RunProgram, so every lookup stays
 * inside that directory.
 */
#include <stdlib.h>

#include "entry/run_modes.h"
#include "rules/session.h"
#include "support/door_fixture.h"

namespace {

// The process environment and Session outlive a single test, so this fixture resets both on either
// side of it.
class EntryTest : public DoorTest {
 protected:
  void SetUp() override {
    DoorTest::SetUp();
    Session.Reset();
    // Tests that read the reserved-mode line from Output() set PipeWrite back to true themselves.
    Door().DoorSession.PipeWrite = false;
  }
  void TearDown() override {
    // setenv changes the whole process, so without this a later test would still read this test's
    // configuration.
    unsetenv("VARKAND_CONFIG");
    Session.Reset();
    DoorTest::TearDown();
  }
  int Run(std::vector<std::string> args) {
    // The first argument is a path under bin/, which is where FindConfigFile looks for a file next
    // to the program.
    args.insert(args.begin(), Path("bin/varkand"));
    Session.SetCommandLine(args);
    return RunProgram(Door());
  }
  void UseConfig(const std::string& content) {
    // The last argument, 1, overwrites any VARKAND_CONFIG left by an earlier step of the same
    // test.
    setenv("VARKAND_CONFIG", WriteFile("Vrk.Config", content).c_str(), 1);
  }
};

// Switches start with - or --, and their case is ignored; a slash does not start a switch, and -N3
// or -S7 leave the mode unchanged.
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
      {{"-League"}, rmLeague},
      {{"--league", "-check"}, rmCheck},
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
  // BOOM=1 passes the marker check, so the run reaches the reserved mode's line.
  UseConfig("BOOM=1\n");
  Door().DoorSession.PipeWrite = true;
  Run({"-Info"});
  EXPECT_EQ("\x1b[1;33m\x1b[40m[INFO mode not yet implemented]\x1b[0;37m\x1b[40m\x1b[40m\r\n",
            Output());
  Run({"-upvrk"});
  EXPECT_NE(std::string::npos, Output().find("[UPVRK mode not yet implemented]"));
}

TEST_F(EntryTest, NoConfigurationGivesTheFatalReport) {
  setenv("VARKAND_CONFIG", Path("missing.cfg").c_str(), 1);
  // The typed key answers the report's "Hit a key to quit " prompt; the empty Input afterwards
  // shows that the prompt read it.
  Io.Type("x");
  Run({"-info"});
  std::string out = Output();
  EXPECT_NE(std::string::npos,
            out.find("** ERROR: \x1b[0;32m\x1b[40m\x1b[0m\x1b[40m\x1b[0;32m\x1b[40mVARKAND_CONFIG=" +
                     Path("missing.cfg") + " names no file; set it to the game's Vrk.Config"))
      << out;
  // 18 is the length of "Hit a key to quit ", so the prompt must be the very last output.
  EXPECT_EQ("Hit a key to quit ", out.substr(out.size() - 18));
  EXPECT_TRUE(Io.Input.empty());
}

TEST_F(EntryTest, MissingBoomNamesTheFile) {
  // The configurations have no BOOM key, a zero BOOM, and unreadable bytes; each must name the
  // file in the same report.
  for (const std::string& content :
       std::vector<std::string>{"SFEED=3\n", "BOOM=0\n", std::string("\0\x01\xfe", 3)}) {
    UseConfig(content);
    Io.Type("x");
    Run({"-maint"});
    EXPECT_NE(std::string::npos, Output().find("Vrk.Config at " + Path("Vrk.Config") +
                                               " loaded but BOOM marker is missing/zero."));
  }
}

TEST_F(EntryTest, UsageNeedsNoConfiguration) {
  struct {
    std::vector<std::string> args;
    bool usage;
  } cases[] = {
      {{}, false},
      {{"-?"}, true},
      {{"/?"}, true},
      {{"-h"}, true},
      {{"--help"}, true},
      {{"-maint", "--help"}, true},
      {{"-S7"}, true},
      {{"-maint", "-S7"}, false},
      {{"-N1", "-S5"}, false},
      {{"-Dx.sys"}, false},
      {{"-L"}, false},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args{"varkand"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    EXPECT_EQ(c.usage, UsageAsked(args)) << (c.args.empty() ? "(none)" : c.args.back());
  }
  // The configuration names no file, yet usage still prints; it goes only to the local screen,
  // since Output() stays empty.
  setenv("VARKAND_CONFIG", Path("missing.cfg").c_str(), 1);
  std::string local;
  Door().Local.CaptureInto(&local);
  EXPECT_EQ(0, Run({"-util", "-?"}));
  Door().Local.CaptureInto(nullptr);
  EXPECT_TRUE(local.starts_with("\r\n USAGE: varkand <PARAMETERS>\r\n")) << local;
  EXPECT_NE(std::string::npos, local.find("  -MAINT     NIGHTLY MAINTENANCE")) << local;
  EXPECT_EQ("", Output());
}

// A run without a caller tells its scheduler how it went, also when the
// fatal report's key prompt meets the end of standard input; a game always
// ends with 0.
TEST_F(EntryTest, ExitCodes) {
  const std::string dirs = "BOOM=1\nPATH.1=players\nPATH.2=data\nPATH.3=messages\nPATH.5=mail\n";
  struct {
    std::vector<std::string> args;
    std::string config;  // empty: none anywhere
    bool keyboard;       // a key is typed at the report, else input has ended
    int code;
  } cases[] = {
      {{"-maint"}, "", false, kExitConfigError},
      {{"-util"}, "BOOM=0\n", true, kExitConfigError},
      {{"-maint"}, "BOOM=1\n", false, kExitConfigError},  // directories coincide
      {{"-maint"}, dirs, false, kExitOk},
      {{"-maint"}, dirs + "LEAGUE=North\n", false, kExitConfigError},  // half a league
      {{"-league"}, dirs, false, kExitConfigError},                    // no league
      {{"-info"}, "", true, kExitConfigError},
      {{}, "", true, kExitOk},
  };
  // Creates the players and data directories that dirs names.
  WriteFile("players/.keep", "");
  WriteFile("data/.keep", "");
  for (const auto& c : cases) {
    const std::string label = c.args.empty() ? "(game) " + c.config : c.args[0] + " " + c.config;
    if (c.config.empty()) {
      setenv("VARKAND_CONFIG", Path("missing.cfg").c_str(), 1);
    } else {
      UseConfig(c.config);
    }
    Session.Reset();
    // Without carrier and without a typed key, the report's prompt meets the end of input, and no
    // "Dropped Carrier" may appear.
    Io.CarrierUp = c.keyboard;
    if (c.keyboard) Io.Type("x");
    EXPECT_EQ(c.code, Run(c.args)) << label;
    const std::string out = Output();
    // A game run with no configuration shows the report but still ends with kExitOk, so game runs
    // always expect the report.
    EXPECT_EQ(c.code != kExitOk || c.args.empty(), out.find("** ERROR") != std::string::npos)
        << label << out;
    EXPECT_EQ(std::string::npos, out.find("Dropped Carrier")) << label;
  }
}

TEST_F(EntryTest, ConfigurationNextToTheProgramIsFound) {
  unsetenv("VARKAND_CONFIG");
  // varkand.cfg is found on its own, but Vrk.Config wins once both lie next to the program.
  WriteFile("bin/varkand.cfg", "BOOM=1\n");
  Session.SetCommandLine({Path("bin/varkand")});
  EXPECT_EQ(Path("bin/varkand.cfg"), Session.FindConfigFile());
  WriteFile("bin/Vrk.Config", "BOOM=1\n");
  EXPECT_EQ(Path("bin/Vrk.Config"), Session.FindConfigFile());
}

}  // namespace
