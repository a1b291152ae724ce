/*
 * Tests how a session turns configured paths into directories and files. It covers path
 * normalising and joining, the check that PATH.1, PATH.2, PATH.3 and PATH.5 name different
 * directories, relative directories taken from the configuration file's directory, the search
 * order for the configuration file, and when a resource comes from the RAM copy. The fixture
 * changes process-wide state: the working directory, VARKAND_CONFIG and the command line. TearDown
 * restores all three, so tests do not leak into each other.
 */
#include "rules/session.h"

#include <stdlib.h>
#include <unistd.h>

#include "platform/files.h"
#include "rules/names.h"
#include "support/rules_fixture.h"

namespace {

class SessionTest : public RulesTest {
 protected:
  void SetUp() override {
    RulesTest::SetUp();
    // Screens resolve inside the temporary tree rather than the current directory.
    Session.Config().AssignKey("PATH.6", Path("screens"));
  }
  void TearDown() override {
    // EnterTempDir changes the working directory for the whole process, so it is put back here
    // before the temporary tree is removed.
    if (!FOldDir.empty()) {
      EXPECT_EQ(0, ::chdir(FOldDir.c_str()));
    }
    ::unsetenv("VARKAND_CONFIG");
    Session.SetCommandLine({});
    RulesTest::TearDown();
  }
  // Runs the rest of the test inside the temporary directory.
  void EnterTempDir() {
    // getcwd fails on paths longer than the buffer, and the ASSERT then stops the test before it
    // changes directory.
    char buf[4096];
    ASSERT_NE(nullptr, ::getcwd(buf, sizeof buf));
    FOldDir = buf;
    ASSERT_EQ(0, ::chdir(TempDir.c_str()));
  }

 private:
  std::string FOldDir;
};

TEST_F(SessionTest, PathHelpers) {
  struct {
    std::string in, out;
  } normalise[] = {
      {"", "./"},     {"C:\\BBS\\DATA", "C:/BBS/DATA/"},    {"DH0:Vrk/Players", "Vrk/Players/"},
      {"DH0:", "./"}, {"/srv/bbs/data/", "/srv/bbs/data/"}, {"players", "players/"},
      {"a:b", "a:b/"}};
  // Backslashes become slashes and a trailing slash is added. Empty or "DH0:" alone gives "./",
  // "DH0:" is dropped before a path, but "C:" and "a:b" stay.
  for (const auto& c : normalise) EXPECT_EQ(c.out, NormalisePath(c.in)) << c.in;
  EXPECT_EQ("./name", JoinPath("", "name"));
  EXPECT_EQ("dir/name", JoinPath("dir", "name"));
  EXPECT_EQ("dir/name", JoinPath("dir/", "name"));
  Session.Config().AssignKey("PATH.3", "msgs");
  Session.Config().AssignKey("PATH.5", "C:\\mail");
  // Slashes and backslashes inside a name become "_", so a name cannot reach into another
  // directory.
  EXPECT_EQ("msgs/a_b_c d", Session.MessagesPath("a/b\\c d"));
  EXPECT_EQ("C:/mail/Ann", Session.MailPath("Ann"));
}

// The message lists the keys that clash and their common directory. Symlinks, "..", and absolute
// against relative paths are resolved; missing directories are compared by name, and the check
// creates none of them.
TEST_F(SessionTest, DirectoriesThatCoincideAreNamed) {
  EnterTempDir();
  for (const char* dir : {"players", "data", "messages", "mail"})
    WriteFile(dir + std::string("/x"), "");
  ASSERT_EQ(0, ::symlink(Path("data").c_str(), Path("data-link").c_str()));
  const std::string giveEach = "; give each of PATH.1, PATH.2, PATH.3 and PATH.5 its own directory";
  struct {
    std::string p1, p2, p3, p5, clash;
  } cases[] = {
      {"players", "data", "messages", "mail", ""},
      {"new/p", "new/d", "new/m", "new/P", ""},  // missing ones, compared by name
      {"", "", "", "", "PATH.1, PATH.2, PATH.3 and PATH.5 name the same directory (./)"},
      {"players", "data", "players/", "mail",
       "PATH.1 and PATH.3 name the same directory (players/)"},
      {"DH0:", "data", "messages", ".", "PATH.1 and PATH.5 name the same directory (./)"},
      {"players", Path("data"), "messages", "data-link",
       "PATH.2 and PATH.5 name the same directory (" + Path("data") + "/)"},
      {"players", "data", "messages", "players/../data",
       "PATH.2 and PATH.5 name the same directory (data/)"},
      {"new/a", "data", Path("new/a"), "new/b/../a/",
       "PATH.1, PATH.3 and PATH.5 name the same directory (new/a/)"},
      {"a", "a", "data", "data-link",
       "PATH.1 and PATH.2 name the same directory (a/); PATH.3 and PATH.5 name the same directory "
       "(data/)"},
  };
  for (const auto& c : cases) {
    TVarkandConfig config;
    config.AssignKey("PATH.1", c.p1);
    config.AssignKey("PATH.2", c.p2);
    config.AssignKey("PATH.3", c.p3);
    config.AssignKey("PATH.5", c.p5);
    try {
      CheckDistinctDirectories(config);
      EXPECT_EQ("", c.clash) << c.p1 << " " << c.p2 << " " << c.p3 << " " << c.p5;
    } catch (const EVrkConfigError& e) {
      EXPECT_EQ(c.clash + giveEach, e.what());
    }
  }
  EXPECT_FALSE(DirectoryExists(Path("new")));
}

// The configuration sets no PATH keys, so all four fall to "./". Only -info and -upvrk start
// without the check.
TEST_F(SessionTest, OnlyRunsThatUseTheFilesRefuseCoincidingDirectories) {
  ::setenv("VARKAND_CONFIG", WriteFile("Vrk.Config", "BOOM=1\n").c_str(), 1);
  for (const std::string mode : {"-maint", "-util", "-info", "-upvrk", "-league"}) {
    Session.Reset();
    Session.SetCommandLine({"varkand", mode});
    const bool usesFiles = mode != "-info" && mode != "-upvrk";
    try {
      Session.Startup();
      EXPECT_FALSE(usesFiles) << mode;
    } catch (const EVrkConfigError& e) {
      EXPECT_TRUE(usesFiles) << mode;
      EXPECT_TRUE(std::string(e.what()).starts_with("PATH.1, PATH.2, PATH.3 and PATH.5 name"))
          << mode;
    }
  }
}

// A relative path is joined to the configuration's directory and an absolute one is kept. "DH0:"
// is dropped and ".." stays in the text, so "../shared" under /srv/game/ gives
// /srv/game/../shared/.
TEST_F(SessionTest, RelativeDirectoriesAreTakenFromTheConfigurationsDirectory) {
  struct {
    std::string path, base, dir;
  } cases[] = {
      {"", "", "./"},
      {"data", "", "data/"},
      {"", "/srv/game", "/srv/game/"},
      {".", "/srv/game/", "/srv/game/"},
      {"data", "/srv/game/", "/srv/game/data/"},
      {"./data\\new", "game/", "game/data/new/"},
      {"../shared", "/srv/game/", "/srv/game/../shared/"},
      {"DH0:Vrk/Players", "/srv/game/", "/srv/game/Vrk/Players/"},
      {"/var/lib/varkand", "/srv/game/", "/var/lib/varkand/"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.dir, ConfiguredDirectory(c.path, c.base)) << c.path;

  // Wherever the program runs, the directories are the configuration's.
  ::setenv("VARKAND_CONFIG",
           WriteFile("game/Vrk.Config",
                     "BOOM=1\nPATH.1=players\nPATH.2=data/\nPATH.3=./messages\n"
                     "PATH.5=mail\nPATH.6=\n")
               .c_str(),
           1);
  WriteFile("game/players/.keep", "");
  WriteFile("game/data/.keep", "");
  Session.Reset();
  Session.SetCommandLine({"varkand", "-util"});
  Session.Startup();
  // Each directory is under game/ although the working directory is elsewhere.
  EXPECT_EQ(Path("game/players/"), Session.PlayersDir());
  EXPECT_EQ(Path("game/data/VRK.NEWS"), Session.LogsPath("VRK.NEWS"));
  EXPECT_EQ(Path("game/messages/Ann"), Session.MessagesPath("Ann"));
  EXPECT_EQ(Path("game/mail/"), Session.MailDir());
  EXPECT_EQ(Path("game/Vrk.Menu1"), Session.ResourcePath("Vrk.Menu1"));

  // The check for coinciding directories reads them the same way.
  WriteFile("game/Vrk.Config", "BOOM=1\nPATH.1=players\nPATH.2=" + Path("game/players") +
                                   "\nPATH.3=messages\nPATH.5=mail\n");
  Session.Reset();
  try {
    Session.Startup();
    ADD_FAILURE() << "coinciding directories were accepted";
  } catch (const EVrkConfigError& e) {
    EXPECT_TRUE(std::string(e.what()).starts_with("PATH.1 and PATH.2 name the same directory (" +
                                                  Path("game/players/") + ")"))
        << e.what();
  }
}

// Each file added takes over from the ones before. VARKAND_CONFIG wins, then Vrk.Config and
// varkand.cfg in the working directory, then the same two beside the program; with none of them
// the result is "".
TEST_F(SessionTest, FindConfigFileOrder) {
  EnterTempDir();
  Session.SetCommandLine({Path("bin/varkand")});
  EXPECT_EQ("", Session.FindConfigFile());
  WriteFile("bin/varkand.cfg", "BOOM=1\n");
  EXPECT_EQ(Path("bin/varkand.cfg"), Session.FindConfigFile());
  WriteFile("bin/Vrk.Config", "BOOM=1\n");
  EXPECT_EQ(Path("bin/Vrk.Config"), Session.FindConfigFile());
  WriteFile("varkand.cfg", "BOOM=1\n");
  EXPECT_EQ("varkand.cfg", Session.FindConfigFile());
  WriteFile("Vrk.Config", "BOOM=1\n");
  EXPECT_EQ("Vrk.Config", Session.FindConfigFile());
  WriteFile("elsewhere/my.cfg", "BOOM=1\n");
  ::setenv("VARKAND_CONFIG", "elsewhere/my.cfg", 1);
  EXPECT_EQ("elsewhere/my.cfg", Session.FindConfigFile());
  // A named file that is not there is never passed over for another game.
  ::setenv("VARKAND_CONFIG", Path("missing.cfg").c_str(), 1);
  EXPECT_THROW(Session.FindConfigFile(), EVrkConfigError);
}

// The RAM copy in PATH.7 is used only when RAM is set and the file is there. An empty PATH.6 falls
// back to "./".
TEST_F(SessionTest, ResourcePathPrefersTheRamCopyOnlyWhenAsked) {
  auto& config = Session.Config();
  config.AssignKey("PATH.7", Path("ram"));
  WriteFile("screens/Vrk.Menu1", "disk");
  EXPECT_EQ(Path("screens/Vrk.Menu1"), Session.ResourcePath("Vrk.Menu1"));
  config.RAM = 1;
  EXPECT_EQ(Path("screens/Vrk.Menu1"), Session.ResourcePath("Vrk.Menu1"));
  WriteFile("ram/Vrk.Menu1", "ram");
  EXPECT_EQ(Path("ram/Vrk.Menu1"), Session.ResourcePath("Vrk.Menu1"));
  config.RAM = 0;
  EXPECT_EQ(Path("screens/Vrk.Menu1"), Session.ResourcePath("Vrk.Menu1"));
  config.AssignKey("PATH.6", "");
  EXPECT_EQ("./Vrk.Menu1", Session.ResourcePath("Vrk.Menu1"));
}

}  // namespace
