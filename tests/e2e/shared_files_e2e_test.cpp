// Files the game shares with the sysop and with the other nodes: a roster the
// sysop keeps elsewhere behind a symbolic link, the modes set on it, and many
// nodes of another user logging in at once.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>

#include "e2e/harness.h"
#include "support/file_text.h"

namespace fs = std::filesystem;

namespace {

const std::string COMMAND_PROMPT = "Your command (? for menu): ";
const uid_t NODE_USER = 65534;
const gid_t NODE_GROUP = 65534;

std::vector<std::string> Listing(const std::string& ADir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(ADir)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

struct stat StatOf(const std::string& APath) {
  struct stat st {};
  EXPECT_EQ(0, ::stat(APath.c_str(), &st)) << APath;
  return st;
}

mode_t CurrentUmask() {
  mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

void CopyShippedScreens(const TDoorHarness& AGame) {
  fs::copy(fs::path(VARKAND_SOURCE_DIR) / "data/screens", AGame.Path("screens"),
           fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

// A caller with this alias dials in: the door starts from a DOOR32.SYS that
// hands it the caller's socket, with these lines added to its configuration.
void Dial(TDoorHarness& ADoor, const std::string& AConfigLines, const std::string& AAlias) {
  ADoor.WriteConfig(AConfigLines);
  int fd = ADoor.ConnectCaller();
  std::string drop = "2\r\n" + std::to_string(fd) +
                     "\r\n38400\r\nTest BBS\r\n1\r\nSome Caller\r\n" + AAlias +
                     "\r\n10\r\n60\r\n1\r\n1\r\n";
  ADoor.Start({"-D" + ADoor.WriteFile("node1/door32.sys", drop)});
}

// Runs AWork in a child process as the nodes' user, with umask 002 and
// standard error going to AStderrFile; returns what AWork returned, or why
// it could not run.
std::string AsNodeUser(const std::string& AStderrFile, const std::function<std::string()>& AWork) {
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) return "no pipe";
  int err = ::open(AStderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  pid_t child = ::fork();
  if (child == 0) {
    std::string outcome;
    if (err < 0 || ::dup2(err, STDERR_FILENO) < 0 || ::setgroups(0, nullptr) != 0 ||
        ::setgid(NODE_GROUP) != 0 || ::setuid(NODE_USER) != 0) {
      outcome = "could not become the nodes' user";
    } else {
      ::umask(002);
      try {
        outcome = AWork();
      } catch (const std::exception& e) {
        outcome = e.what();
      }
    }
    ssize_t n = ::write(report[1], outcome.data(), outcome.size());
    ::_exit(n == static_cast<ssize_t>(outcome.size()) ? 0 : 1);
  }
  ::close(report[1]);
  if (err >= 0) ::close(err);
  std::string outcome;
  char buf[4096];
  for (ssize_t n; (n = ::read(report[0], buf, sizeof buf)) > 0;) outcome.append(buf, n);
  ::close(report[0]);
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0) {
    outcome += " (the nodes' process failed)";
  }
  return outcome;
}

}  // namespace

// The sysop keeps the roster elsewhere, readable only by the group; the
// data directory is relative to where the BBS starts the door.
TEST(SharedFilesEndToEnd, ASymlinkedRosterStaysALinkAndKeepsItsMode) {
  TDoorHarness door(VARKAND_BINARY);
  CopyShippedScreens(door);
  const std::string target = door.WriteFile("elsewhere/roster", "Old Timer\n");
  ASSERT_EQ(0, ::chmod(target.c_str(), 0640));
  fs::create_symlink("../elsewhere/roster", door.Path("data/VRK.PLAYERS"));

  Dial(door, "PATH.2=data\n", "Ann Lee");
  ASSERT_TRUE(door.Expect("Press any key")) << door.Seen();
  door.Send(" ");
  ASSERT_TRUE(door.Expect("Welcome, Ann Lee!")) << door.Seen();
  ASSERT_TRUE(door.Expect(COMMAND_PROMPT)) << door.Seen();
  door.Close();
  door.WaitExit();

  ASSERT_TRUE(fs::is_symlink(door.Path("data/VRK.PLAYERS")));
  EXPECT_EQ("../elsewhere/roster", fs::read_symlink(door.Path("data/VRK.PLAYERS")).string());
  EXPECT_EQ((std::vector<std::string>{"Old Timer", "Ann Lee"}), FileLines(target));
  EXPECT_EQ(0640u, StatOf(target).st_mode & 07777);
  EXPECT_EQ(std::vector<std::string>{"roster"}, Listing(door.Path("elsewhere")));
  EXPECT_EQ(0666u & ~CurrentUmask(), StatOf(door.Path("players/ANN LEE")).st_mode & 07777)
      << "a new file follows the umask";
  EXPECT_FALSE(fs::exists(door.Path("data/VRK.ERROR"))) << ReadAll(door.Path("data/VRK.ERROR"));
}

// Root's maintenance run left the roster's lock file with mode 0644; the
// nodes run as another user of the game's group and all log in at once.
TEST(SharedFilesEndToEnd, NodesOfAnotherUserLoggingInAtOnceLoseNoRosterEntry) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to run the nodes as another user";
  const int callers = 24;
  TDoorHarness game(VARKAND_BINARY);
  CopyShippedScreens(game);
  ASSERT_EQ(0, ::chmod(game.Dir().c_str(), 0755));
  for (const char* sub : {"players", "data", "messages", "mail"}) {
    ASSERT_EQ(0, ::chown(game.Path(sub).c_str(), 0, NODE_GROUP));
    ASSERT_EQ(0, ::chmod(game.Path(sub).c_str(), 0775));
  }
  const std::string lockFile = game.WriteFile("data/VRK.PLAYERS.lock", "");
  ASSERT_EQ(0, ::chmod(lockFile.c_str(), 0644));
  const std::string config = "PATH.1=" + game.Path("players/") + "\nPATH.2=" + game.Path("data/") +
                             "\nPATH.3=" + game.Path("messages/") +
                             "\nPATH.5=" + game.Path("mail/") +
                             "\nPATH.6=" + game.Path("screens/") + "\n";
  auto alias = [](int i) { return "Caller " + std::to_string(100 + i); };

  std::string problems = AsNodeUser(game.Path("stderr"), [&] {
    std::string found;
    std::vector<std::unique_ptr<TDoorHarness>> doors;
    for (int i = 0; i < callers; ++i) {
      doors.push_back(std::make_unique<TDoorHarness>(VARKAND_BINARY));
      Dial(*doors.back(), config, alias(i));
    }
    for (auto& door : doors) {
      if (!door->Expect("Press any key", 20000)) found += "no intro: " + door->Seen() + "\n";
    }
    for (auto& door : doors) door->Send(" ");  // every caller logs in at the same moment
    for (int i = 0; i < callers; ++i) {
      TDoorHarness& door = *doors[i];
      if (!door.Expect(COMMAND_PROMPT, 20000)) found += alias(i) + " never reached the menu\n";
      if (door.Seen().find(".lock") != std::string::npos) found += alias(i) + " saw the lock\n";
      door.Close();
    }
    for (auto& door : doors) door->WaitExit();
    return found;
  });
  ASSERT_EQ("", problems);

  std::vector<std::string> roster = FileLines(game.Path("data/VRK.PLAYERS"));
  std::sort(roster.begin(), roster.end());
  std::vector<std::string> expected;
  for (int i = 0; i < callers; ++i) expected.push_back(alias(i));
  EXPECT_EQ(expected, roster);
  EXPECT_EQ("", ReadAll(game.Path("stderr")));
  EXPECT_FALSE(fs::exists(game.Path("data/VRK.ERROR"))) << ReadAll(game.Path("data/VRK.ERROR"));
  EXPECT_EQ(0u, StatOf(lockFile).st_uid);
}
