// Packaging: what an install puts where, that the installed program plays a
// game from the installed files, that its manual page renders cleanly, that
// the shipped schedules and the tcpserver script work in a game directory
// made as the README says, and that building the program alone compiles no
// test.
#include <gtest/gtest.h>
#include <unistd.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>
#include <utility>
#include <vector>

#include "e2e/harness.h"
#include "e2e/shell_command.h"
#include "e2e/tcp_port.h"
#include "e2e/unprivileged.h"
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
    // The doors' user must reach the installed program.
    fs::permissions(Staging->Path(), fs::perms::owner_all | fs::perms::group_read |
                                         fs::perms::group_exec | fs::perms::others_read |
                                         fs::perms::others_exec);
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
      {"share/varkand/contrib/tcp/varkand-tcpserver", true},
      {"share/varkand/contrib/varkand-door", true},
      {"share/varkand/contrib/cron/varkand-maint", false},
      {"share/varkand/contrib/cron/varkand-league", false},
      {"share/varkand/contrib/systemd/varkand-maint.timer", false},
      {"share/varkand/contrib/systemd/varkand-league.timer", false},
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

std::string ReplaceAll(std::string AText, const std::string& AFrom, const std::string& ATo) {
  for (size_t at = AText.find(AFrom); at != std::string::npos;
       at = AText.find(AFrom, at + ATo.size())) {
    AText.replace(at, AFrom.size(), ATo);
  }
  return AText;
}

bool IsCheckCommand(const std::string& ACommand) {
  return ACommand.find(" -check") != std::string::npos;
}

// The commands of the README's installing section that make a game
// directory, from its first mkdir on, ending with its check.
std::vector<std::string> ReadmeGameDirCommands(const std::string& AReadme) {
  std::istringstream readme(AReadme);
  std::vector<std::string> commands;
  bool inBlock = false;
  for (std::string line; std::getline(readme, line);) {
    if (!inBlock && line.rfind("    mkdir -p /opt/varkand", 0) != 0) continue;
    inBlock = true;
    if (line.rfind("    ", 0) != 0) break;
    commands.push_back(line.substr(4));
  }
  return commands;
}

// The commands of the cron lines in a text: five time fields, the user,
// the command.
std::vector<std::string> CronCommands(const std::string& AText) {
  static const std::regex cronLine(R"(^\s*(?:[0-9*/,-]+\s+){5}\S+\s+(.*\S)\s*$)");
  std::istringstream text(AText);
  std::vector<std::string> commands;
  std::smatch match;
  for (std::string line; std::getline(text, line);) {
    if (std::regex_match(line, match, cronLine)) commands.push_back(match[1]);
  }
  return commands;
}

// Runs a shell command line as cron and systemd do: as the game's user,
// with cron's environment alone and no terminal (a session of its own,
// standard input from /dev/null), from the root directory.
TCommandResult RunUnattended(const std::string& ACommand) {
  return RunCommand(AsGameUserPrefix() +
                    "/usr/bin/env -i PATH=/usr/bin:/bin SHELL=/bin/sh HOME=/ "
                    "/usr/bin/setsid -w /bin/sh -c " +
                    ShellQuote("cd / && " + ACommand) + " </dev/null");
}

// A game directory made from the installed files by the README's
// installing commands, run as written with three things put in, as a sysop
// puts in their own: the installed prefix for /usr/local, the test's game
// directory for /opt/varkand, and the tests' game user (nobody when the
// tests run as root, else their own user) for bbs.
class InstalledGame : public Installed {
 protected:
  void SetUp() override {
    Installed::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    FGame = Staging->Path() / ("game-" + std::to_string(++Games));
    const std::vector<std::string> commands =
        ReadmeGameDirCommands(ReadAll(Under("share/doc/varkand/README.md")));
    ASSERT_FALSE(commands.empty()) << "no game directory in the README's installing section";
    std::string script = "set -e";
    std::vector<std::string> checks;
    for (const std::string& command : commands) {
      if (IsCheckCommand(command)) {
        checks.push_back(command);
      } else {
        script += "\n" + ForTheTest(command);
      }
    }
    const TCommandResult made = RunCommand(script);
    ASSERT_EQ(0, made.ExitCode) << script << "\n" << made.Output;
    // The sysop adjusts the start script's two paths.
    const fs::path start = FGame / "varkand-door";
    const std::string adjusted = ForTheTest(ReadAll(start));
    std::ofstream(start, std::ios::trunc) << adjusted;
    // The section's last word: the game as the doors' user sees it would work.
    ASSERT_EQ(1u, checks.size()) << "the installing section ends with one check";
    const std::string check =
        ReplaceAll(ForTheTest(checks.front()), "runuser -u bbs -- ", AsGameUserPrefix());
    const TCommandResult checked = RunCommand(check + " </dev/null");
    EXPECT_EQ(0, checked.ExitCode) << check << "\n" << checked.Output;
  }
  void TearDown() override {
    std::error_code ec;
    if (!FGame.empty()) fs::remove_all(FGame, ec);
  }

  const fs::path& Game() const { return FGame; }

  // The game joins a league as board 2 (hub: board 1), its boxes in the
  // game directory, owned as the game.
  void JoinLeague() const {
    std::ofstream(FGame / "Vrk.Config", std::ios::app)
        << "LEAGUE=North\nLEAGUEBOARD=2\nLEAGUEHUB=1\nLEAGUEOUTBOUND=out\nLEAGUEINBOUND=in\n";
    for (const char* box : {"out/001", "in/001"}) {
      fs::create_directories(FGame / box);
      for (const fs::path& dir : {FGame / box, (FGame / box).parent_path()}) {
        ASSERT_EQ(0, ::chown(dir.c_str(), GameUser().Uid, GameUser().Gid)) << dir;
      }
    }
  }

  // A shipped text with the test's paths in place of the README's, and
  // AUser (by default the tests' game user) for the user bbs.
  std::string ForTheTest(const std::string& AText, std::string AUser = "") const {
    const TGameUser user = GameUser();
    if (AUser.empty()) AUser = user.Name;
    std::string text = ReplaceAll(AText, PREFIX, (Staging->Path() / PREFIX.substr(1)).string());
    text = ReplaceAll(text, "/opt/varkand", FGame.string());
    text = ReplaceAll(text, "bbs:bbs", std::to_string(user.Uid) + ":" + std::to_string(user.Gid));
    text = ReplaceAll(text, "id -u bbs", "id -u " + AUser);
    return ReplaceAll(text, "id -g bbs", "id -g " + AUser);
  }

  // The shipped tcpserver script with the test's paths, AUser for the user
  // bbs and APort on 127.0.0.1 for port 2323 on every address; its path.
  std::string TcpServerScript(const std::string& AUser, int APort) const {
    std::string script = ForTheTest(
        ReadAll(Under("share/varkand/contrib/tcp/varkand-tcpserver")), AUser);
    script = ReplaceAll(script, " 0 2323 ", " 127.0.0.1 " + std::to_string(APort) + " ");
    const fs::path path = Staging->Path() / ("tcpserver-" + std::to_string(Games));
    std::ofstream(path) << script;
    return path.string();
  }

 private:
  static inline int Games = 0;
  fs::path FGame;
};

// The settings of a systemd unit: each key's values in order.
std::map<std::string, std::vector<std::string>> UnitSettings(const std::string& AUnit) {
  std::map<std::string, std::vector<std::string>> settings;
  std::istringstream unit(AUnit);
  for (std::string line; std::getline(unit, line);) {
    const size_t equals = line.find('=');
    if (line.empty() || line[0] == '#' || equals == std::string::npos) continue;
    settings[line.substr(0, equals)].push_back(line.substr(equals + 1));
  }
  return settings;
}

// The runs the shipped schedules start: the switch, the log file the cron
// lines append to, and a line of a run's log.
struct TScheduledRun {
  const char* Switch;
  const char* LogFile;
  const char* Ran;
};
const TScheduledRun kScheduledRuns[] = {
    {" -maint ", "maint.log", "Varkand Auto-Maintenance"},
    {" -league ", "league.log", "League run completed"},
};

// Every cron line shipped (the cron files', the README's, the manual
// page's) runs the nightly run or the league run of a game in a league with
// cron's environment, whose PATH does not hold the installed program.
TEST_F(InstalledGame, EveryShippedCronLineRunsItsRunWithCronsEnvironment) {
  JoinLeague();
  const std::pair<std::string, std::string> sources[] = {
      {"the cron files", ReadAll(Under("share/varkand/contrib/cron/varkand-maint")) +
                             ReadAll(Under("share/varkand/contrib/cron/varkand-league"))},
      {"the README", ReadAll(Under("share/doc/varkand/README.md"))},
      {"the manual page", ReplaceAll(ReadAll(Under("share/man/man6/varkand.6")), "\\-", "-")},
  };
  for (const auto& [source, text] : sources) {
    const std::vector<std::string> commands = CronCommands(text);
    for (const TScheduledRun& kind : kScheduledRuns) {
      int lines = 0;
      for (const std::string& command : commands) {
        if (command.find(kind.Switch) == std::string::npos) continue;
        ++lines;
        fs::remove(Game() / kind.LogFile);
        const TCommandResult run = RunUnattended(ForTheTest(command));
        EXPECT_EQ(0, run.ExitCode) << source << ": " << command << "\n" << run.Output;
        EXPECT_NE(std::string::npos, ReadAll(Game() / kind.LogFile).find(kind.Ran))
            << source << ": " << command << "\n" << ReadAll(Game() / kind.LogFile);
      }
      EXPECT_GT(lines, 0) << source << " has no cron line for" << kind.Switch;
    }
  }
}

// The systemd units of the nightly run and the league run, run as systemd
// runs them: ExecStart in its WorkingDirectory, with its UMask and
// Environment, as its User.
TEST_F(InstalledGame, TheSystemdUnitsOfTheRunsRunTheInstalledProgram) {
  JoinLeague();
  for (const char* name : {"varkand-maint.service", "varkand-league.service"}) {
    auto unit =
        UnitSettings(ForTheTest(ReadAll(Under(std::string("share/varkand/contrib/systemd/") + name))));
    ASSERT_EQ(1u, unit["ExecStart"].size()) << name;
    ASSERT_EQ(1u, unit["WorkingDirectory"].size()) << name;
    ASSERT_EQ(1u, unit["UMask"].size()) << name;
    std::string command = "cd " + ShellQuote(unit["WorkingDirectory"][0]) + " && umask " +
                          unit["UMask"][0] + " && /usr/bin/env";
    for (const std::string& setting : unit["Environment"]) command += " " + ShellQuote(setting);
    command += " " + unit["ExecStart"][0];
    const TCommandResult run = RunUnattended(command);
    EXPECT_EQ(0, run.ExitCode) << command << "\n" << run.Output;
    const bool league = unit["ExecStart"][0].ends_with(" -league");
    EXPECT_NE(std::string::npos,
              run.Output.find(league ? "League run completed" : "Varkand Auto-Maintenance"))
        << run.Output;
  }
}

// Every path below /usr/local or /opt/varkand that the shipped scripts and
// units, the README or the manual page name is there once the README's
// steps are done: no recipe names a program or file an install does not
// give.
TEST_F(InstalledGame, EveryPathTheShippedFilesNameIsThere) {
  static const std::regex named(R"((/usr/local|/opt/varkand)[A-Za-z0-9._/@-]*[A-Za-z0-9_/@-])");
  const char* files[] = {
      "share/varkand/contrib/varkand-door",
      "share/varkand/contrib/cron/varkand-maint",
      "share/varkand/contrib/cron/varkand-league",
      "share/varkand/contrib/tcp/varkand-tcp-door",
      "share/varkand/contrib/tcp/varkand-tcpserver",
      "share/varkand/contrib/systemd/varkand-maint.service",
      "share/varkand/contrib/systemd/varkand-league.service",
      "share/varkand/contrib/systemd/varkand-door@.service",
      "share/doc/varkand/README.md",
      "share/man/man6/varkand.6",
  };
  for (const char* file : files) {
    const std::string text = ReplaceAll(ReadAll(Under(file)), "\\-", "-");
    int found = 0;
    for (std::sregex_iterator it(text.begin(), text.end(), named), end; it != end; ++it, ++found) {
      EXPECT_TRUE(fs::exists(ForTheTest(it->str()))) << file << " names " << it->str();
    }
    EXPECT_GT(found, 0) << file;
  }
}

// The shipped tcpserver script stops, with id's message, when the user it
// names does not exist, instead of running the doors as root.
TEST_F(InstalledGame, TheTcpServerScriptStopsWhenItsUserDoesNotExist) {
  const int port = FreePort();
  const std::string script = TcpServerScript("varkand-no-such-user", port);
  const TCommandResult run = RunCommand("timeout 10 /bin/sh " + ShellQuote(script));
  EXPECT_NE(0, run.ExitCode) << run.Output;
  EXPECT_NE(124, run.ExitCode) << "it served";
  EXPECT_NE(std::string::npos, run.Output.find("no such user")) << run.Output;
  EXPECT_FALSE(Listening(port, 200));
}

// Started as root, the shipped tcpserver script serves each call as the
// doors' user through the game's start script: the files a call creates
// belong to that user and keep umask 002's group write.
TEST_F(InstalledGame, TheTcpServerScriptRunsEachCallAsTheDoorsUserThroughTheStartScript) {
  if (::geteuid() != 0) GTEST_SKIP() << "runs only as root, as the script does";
  if (!HaveCommand("tcpserver")) GTEST_SKIP() << "tcpserver is missing (Debian package ucspi-tcp)";
  const int port = FreePort();
  TDoorHarness server("/bin/sh");
  // tcpserver's log of each call is not wanted among the test's output.
  server.Start({"-c", "exec /bin/sh \"$0\" 2>/dev/null", TcpServerScript(GameUser().Name, port)});
  ASSERT_TRUE(Listening(port)) << "tcpserver did not start on port " << port;

  TDoorHarness caller(VARKAND_BINARY);  // only its connection is used
  caller.ConnectTo(port);
  ASSERT_TRUE(caller.Expect("What name do you rule under? ")) << caller.Seen();
  caller.Send("Ann\r\n");
  ASSERT_TRUE(caller.Expect("Press any key")) << caller.Seen();
  caller.Send(" ");
  ASSERT_TRUE(caller.Expect("Your command (? for menu): ")) << caller.Seen();
  caller.Send("q");
  ASSERT_TRUE(caller.Expect("Really quit Varkand?")) << caller.Seen();
  caller.Send("\r");
  ASSERT_TRUE(caller.Expect("Farewell")) << caller.Seen();

  struct stat player {};
  ASSERT_EQ(0, ::stat((Game() / "players/ANN").c_str(), &player));
  EXPECT_EQ(GameUser().Uid, player.st_uid);
  EXPECT_EQ(0664u, player.st_mode & 0777u);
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
