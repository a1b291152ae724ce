// Packaging: what an install puts where, that the installed program plays a
// game from the installed files, that its manual page renders cleanly, and
// that building the program alone compiles no test.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "e2e/harness.h"
#include "e2e/shell_command.h"
#include "support/file_text.h"

namespace fs = std::filesystem;

namespace {

// The build tree the tests were built in: the program lies at its top.
const fs::path BUILD_DIR = fs::path(VARKAND_BINARY).parent_path();
const std::string PREFIX = "/usr/local";

// A fresh directory below the system's temporary directory, removed with it.
class TTempDir {
 public:
  TTempDir() {
    std::string name = (fs::temp_directory_path() / "varkand-pkg-XXXXXX").string();
    if (::mkdtemp(name.data()) != nullptr) FPath = name;
  }
  ~TTempDir() {
    std::error_code ec;
    if (!FPath.empty()) fs::remove_all(FPath, ec);
  }
  const fs::path& Path() const { return FPath; }

 private:
  fs::path FPath;
};

// One install into a staging directory, shared by the tests below: the
// already-built tree is installed, nothing is built again.
class Installed : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Staging = new TTempDir;
    if (!fs::exists(BUILD_DIR / "cmake_install.cmake")) return;
    Result = RunCommand("DESTDIR=" + ShellQuote(Staging->Path().string()) + " cmake --install " +
                        ShellQuote(BUILD_DIR.string()) + " --prefix " + PREFIX);
  }
  static void TearDownTestSuite() {
    delete Staging;
    Staging = nullptr;
  }
  void SetUp() override {
    if (!fs::exists(BUILD_DIR / "cmake_install.cmake")) GTEST_SKIP() << "no CMake build tree";
    ASSERT_EQ(0, Result.ExitCode) << Result.Output;
  }
  static fs::path Under(const std::string& ARelative) {
    return Staging->Path() / (PREFIX.substr(1) + "/" + ARelative);
  }

  static TTempDir* Staging;
  static TCommandResult Result;
};

TTempDir* Installed::Staging = nullptr;
TCommandResult Installed::Result;

TEST_F(Installed, PutsEveryFileUnderThePrefixInTheStagingDirectory) {
  struct TExpected {
    const char* Path;
    bool Executable;
  };
  const TExpected expected[] = {
      {"bin/varkand", true},
      {"share/man/man6/varkand.6", false},
      {"share/varkand/Vrk.Config", false},
      {"share/varkand/screens/Vrk.Intro.80", false},
      {"share/varkand/screens/Vrk.Menu1", false},
      {"share/varkand/screens/Vrk.Help", false},
      {"share/varkand/screens/Vrk.Help.9", false},
      {"share/varkand/contrib/tcp/varkand-tcp-door", true},
      {"share/varkand/contrib/cron/varkand-maint", false},
      {"share/varkand/contrib/systemd/varkand-maint.timer", false},
      {"share/varkand/contrib/systemd/varkand-door.socket", false},
      {"share/doc/varkand/README.md", false},
  };
  for (const auto& file : expected) {
    const fs::path path = Under(file.Path);
    EXPECT_TRUE(fs::is_regular_file(path)) << file.Path;
    if (file.Executable) {
      EXPECT_EQ(0, ::access(path.c_str(), X_OK)) << file.Path;
    }
  }
  EXPECT_EQ(ReadAll(fs::path(VARKAND_SOURCE_DIR) / "data/Vrk.Config"),
            ReadAll(Under("share/varkand/Vrk.Config")));

  // Nothing lands outside the prefix (in /etc, say), so a sysop installing
  // into a prefix of their own needs no root.
  std::ifstream manifest(BUILD_DIR / "install_manifest.txt");
  const std::string inside = PREFIX + "/";
  int listed = 0;
  for (std::string line; std::getline(manifest, line); ++listed) {
    EXPECT_EQ(0u, line.rfind(inside, 0)) << line;
  }
  EXPECT_GE(listed, static_cast<int>(std::size(expected)));
}

// The installed program, started the way a sysop tries it first: a local
// game in a copy of the installed share directory, found through
// VARKAND_CONFIG. The farewell uses a rank title only the shipped
// configuration sets.
TEST_F(Installed, TheInstalledProgramPlaysFromTheInstalledConfiguration) {
  TDoorHarness door(Under("bin/varkand").string());
  fs::copy(Under("share/varkand"), door.Dir(),
           fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  door.Start({}, TDoorStdio::Pipes);
  ASSERT_TRUE(door.Expect("Name or handle ")) << door.Seen();
  ASSERT_TRUE(door.Expect("\x1b[40D")) << door.Seen();  // the line editor is ready
  door.Send("Ann\r");
  ASSERT_TRUE(door.Expect("Press any key")) << door.Seen();
  EXPECT_EQ(std::string::npos, door.Seen().find("[missing file")) << door.Seen();
  door.Send(" ");
  ASSERT_TRUE(door.Expect("Welcome, Ann! A new varkand awaits.")) << door.Seen();
  ASSERT_TRUE(door.Expect("Your command (? for menu): ")) << door.Seen();
  door.Send("q");
  ASSERT_TRUE(door.Expect("Really quit Varkand?")) << door.Seen();
  door.Send("\r");
  EXPECT_TRUE(door.Expect("Farewell, Lord Ann!")) << door.Seen();
  EXPECT_EQ(0, door.WaitExit());
  EXPECT_TRUE(fs::is_regular_file(door.Path("players/ANN")));
}

TEST_F(Installed, TheManualPageRendersWithoutWarnings) {
  if (!HaveCommand("man") || !HaveCommand("groff")) GTEST_SKIP() << "man or groff is missing";
  const std::string page = ShellQuote(Under("share/man/man6/varkand.6").string());
  const TCommandResult man =
      RunCommand("MANWIDTH=80 MANPAGER=cat man --warnings -l " + page + " >/dev/null");
  EXPECT_EQ(0, man.ExitCode) << man.Output;
  EXPECT_EQ("", man.Output);
  const TCommandResult groff = RunCommand("groff -man -ww -z " + page);
  EXPECT_EQ(0, groff.ExitCode) << groff.Output;
  EXPECT_EQ("", groff.Output);
  // Every part a sysop looks for.
  const TCommandResult text = RunCommand("MANWIDTH=80 MANPAGER=cat man -l " + page);
  for (const char* heading : {"SYNOPSIS", "RUN MODES", "OPTIONS", "DROP FILES", "CONFIGURATION",
                              "FILES", "ENVIRONMENT", "EXIT STATUS"}) {
    EXPECT_NE(std::string::npos, text.Output.find("\n" + std::string(heading) + "\n")) << heading;
  }
}

// A value of the CMake cache of the build tree the tests were built in.
std::string CacheValue(const std::string& AKey) {
  const std::string cache = ReadAll(BUILD_DIR / "CMakeCache.txt");
  const std::string key = "\n" + AKey + ":";
  size_t at = cache.find(key);
  if (at == std::string::npos) return "";
  at = cache.find('=', at) + 1;
  return cache.substr(at, cache.find('\n', at) - at);
}

// make run builds the program target alone; in a fresh tree, what building
// that target runs must hold the program's own source and no test source.
// A dry run cannot get far with Ninja, which stops at the check of the source
// globs (it would rerun CMake), so with Ninja the target's commands are
// listed instead. With make the dry run lists every compile and then stops
// at the first link (the libraries it would link do not exist), so its exit
// code says nothing.
TEST(Packaging, BuildingTheProgramAloneCompilesNoTest) {
  const std::string generator = CacheValue("CMAKE_GENERATOR");
  if (generator.empty()) GTEST_SKIP() << "no CMake build tree";
  TTempDir fresh;
  const std::string dir = ShellQuote(fresh.Path().string());
  const TCommandResult configure = RunCommand("cmake -S " + ShellQuote(VARKAND_SOURCE_DIR) +
                                              " -B " + dir + " -G " + ShellQuote(generator));
  ASSERT_EQ(0, configure.ExitCode) << configure.Output;
  const bool ninja = generator == "Ninja";
  const TCommandResult dryRun = RunCommand(
      ninja ? ShellQuote(CacheValue("CMAKE_MAKE_PROGRAM")) + " -C " + dir + " -t commands varkand"
            : "cmake --build " + dir + " --target varkand -- -n");
  if (ninja) {
    ASSERT_EQ(0, dryRun.ExitCode) << dryRun.Output;
  }
  EXPECT_NE(std::string::npos, dryRun.Output.find("varkand.dir/src/entry/entry.cpp"))
      << dryRun.Output;
  EXPECT_EQ(std::string::npos, dryRun.Output.find(".dir/tests/")) << dryRun.Output;
  EXPECT_EQ(std::string::npos, dryRun.Output.find(std::string(VARKAND_SOURCE_DIR) + "/tests/"))
      << dryRun.Output;
}

}  // namespace
