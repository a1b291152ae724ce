// The nightly run of the built program ("varkand -maint") on prepared game
// trees: a normal day, a weeding day, a reset day, a caller logging in while
// the run weeds, and a second run while one is working.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <sstream>
#include <thread>

#include "e2e/harness.h"
#include "support/file_text.h"

namespace fs = std::filesystem;

namespace {

// Rank names by index; a realm whose rank has no entry here (Dee's 16) shows an empty rank column
// on the boards.
const std::string RANKS = "RANK.0=Lord\nRANK.1=Baron\nRANK.2=Duke\nRANK.3=Emperor\n";
const std::string COMMAND_PROMPT = "Your command (? for menu): ";

// Numbered("x", 3) gives "x 1\r\nx 2\r\nx 3\r\n", CRLF-ended like the game's own files.
std::string Numbered(const std::string& AText, int ACount) {
  std::string out;
  for (int i = 1; i <= ACount; ++i) out += AText + " " + std::to_string(i) + "\r\n";
  return out;
}

// The day of the year ADaysAgo days before today, in the 365-day cycle the
// weeding counts in.
int DayOfYearAgo(int ADaysAgo) {
  // tm_yday counts from 0, so day runs 1..366; one wrap of 365 covers the up to 90 days used here:
  // today day 10 and 61 days ago gives -50, then 315.
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  int day = local.tm_yday + 1 - ADaysAgo;
  return day < 1 ? day + 365 : day;
}

// Rank indexes RANKS, Acres and Soldiers are what the first two boards sort by, and DaysAgo sets
// the day of last play that weeding measures.
struct TRealm {
  int64_t Rank = 0, Acres = 5000, Soldiers = 20;
  int DaysAgo = 0;
};

// A player file as the game writes it.
std::string PlayerFile(const TRealm& AR) {
  // Four lines, the second ending in the day of last play, and a fourth of 37 numbers: rank,
  // acres, three fixed values, soldiers, then 31 more.
  return "Jan 02\nJan 02 " + std::to_string(DayOfYearAgo(AR.DaysAgo)) + "\n 3:09PM\n" +
         std::to_string(AR.Rank) + " " + std::to_string(AR.Acres) + " 1000 10000 5000 " +
         std::to_string(AR.Soldiers) +
         " 0 0 0 0 0 2 0 0 15 0 0 0 4 8 0 30 20 0 10 0 0 0 0 0 5 3 1 0 0 0 0\n";
}

// Game holds the game tree; each run is a separate harness whose own configuration points PATH.1,
// 2, 3 and 5 at Game's directories.
class MaintRun : public ::testing::Test {
 protected:
  void SetUp() override {
    Game.WriteConfig(RANKS);
    // Created up front because every run logs all four directories in its header.
    for (const char* dir : {"players", "data", "messages", "mail"}) {
      fs::create_directories(Game.Path(dir));
    }
  }

  std::string Data(const std::string& AName) const { return Game.Path("data/" + AName); }

  // The player file is named in upper case ("Ann" → players/ANN) while the roster keeps the name
  // as given; the whole roster is rewritten on each call.
  void AddRealm(const std::string& AName, const TRealm& ARealm) {
    std::string file = AName;
    for (char& c : file) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    Game.WriteFile("players/" + file, PlayerFile(ARealm));
    Roster += AName + "\n";
    Game.WriteFile("data/VRK.PLAYERS", Roster);
  }

  // Starts "varkand -maint" in the game directory with its output on a pipe.
  std::unique_ptr<TDoorHarness> StartRun() {
    auto run = std::make_unique<TDoorHarness>(VARKAND_BINARY);
    run->WriteConfig(RANKS + "PATH.1=" + Game.Path("players/") + "\nPATH.2=" + Game.Path("data/") +
                     "\nPATH.3=" + Game.Path("messages/") + "\nPATH.5=" + Game.Path("mail/") +
                     "\n");
    // Kept so that Header() can show the configuration file the run reports.
    ConfigPath = run->Path("Vrk.Config");
    run->Start({"-maint"}, TDoorStdio::Pipes);
    run->Close();  // no keyboard, as under a scheduler
    return run;
  }

  // The whole log of a run, which must end with AExitCode.
  std::string Run(int AExitCode = 0) {
    auto run = StartRun();
    // The log is read before waiting for the exit, so the program can finish writing its output.
    std::string log = run->ReadFor(60000);
    EXPECT_EQ(AExitCode, run->WaitExit(10000));
    return log;
  }

  // The log's opening, with the date and time of the run replaced by a mark
  // (WithoutRunTime): the banner, then the configuration file and the
  // directories the run uses.
  std::string Header() const {
    // Compared whole against the log in several tests, so it must match the program's banner and
    // directory lines exactly.
    return "\n"
           "===================================================\n"
           "  Varkand Auto-Maintenance -- <now>\n"
           "===================================================\n"
           "\n"
           "- Configuration: " +
           ConfigPath + "\n- Players: " + Game.Path("players/") +
           "\n- Data: " + Game.Path("data/") + "\n- Feeds: " + Game.Path("messages/") +
           "\n- Mail: " + Game.Path("mail/") + "\n";
  }

  TDoorHarness Game{VARKAND_BINARY};
  std::string Roster;
  std::string ConfigPath;  // of the last run started
};

// The run's log with the date and time of its header replaced by a mark.
std::string WithoutRunTime(const std::string& ALog) {
  // Replaces every match, but only the banner line has this form.
  return std::regex_replace(ALog, std::regex("-- \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\n"),
                            "-- <now>\n");
}

}  // namespace

// Five realms with distinct acres and soldiers, and logs sized around their limits: 16 error
// lines, 15 deaths, 25 news, 21 bets, 5 calls, 30 mail and 12 crownings.
TEST_F(MaintRun, ANormalDayTrimsTheLogsAndWritesTheBoards) {
  AddRealm("Ann", {0, 500, 20});
  AddRealm("Bob", {1, 900, 123456789});
  AddRealm("Cid", {2, 900, 50});
  AddRealm("Ruler With A Very Long Name", {3, 100, 400});
  AddRealm("Dee", {16, 50, 0});
  Game.WriteFile("data/VRK.ERROR", Numbered("fault", 16));
  Game.WriteFile("data/VRK.DEATHS", Numbered("death", 15));
  Game.WriteFile("data/VRK.NEWS", Numbered("news", 25));
  Game.WriteFile("data/Vrk.Gamble", Numbered("bet", 21));
  Game.WriteFile("data/Vrk.Log", Numbered("call", 5));
  Game.WriteFile("data/Vrk.Mail", Numbered("mail", 30));
  std::string crownings;
  for (int i = 1; i <= 10; ++i)
    crownings += "Ruler" + std::to_string(i) + " on Mar 0" + std::to_string(i % 10) + "\r\n";
  crownings += "An Emperor Whose Name Is Long on Apr 01\r\nLord on High on Apr 02\r\n";
  Game.WriteFile("data/Vrk.Emperor", crownings);
  // Pairs of lines, a name then its count of crownings, which feed the Hall of Fame.
  Game.WriteFile("data/Vrk.Emperors", "Ruler1\n1\nLord on High\n2\n");

  const std::string log = WithoutRunTime(Run());
  // Only files over their limit are listed: VRK.DEATHS at 15 lines and Vrk.Log at 5 are left out
  // of the trimming lines.
  EXPECT_EQ(Header() +
                "- Loaded roster: 5 players\n"
                "- Checking for inactive players\n"
                "  - 0 players weeded this run\n"
                "- Trimming log files\n"
                "  - trimmed VRK.ERROR to last 15 lines\n"
                "  - trimmed VRK.NEWS to last 20 lines\n"
                "  - trimmed Vrk.Gamble to last 20 lines\n"
                "  - trimmed Vrk.Mail to last 20 lines\n"
                "  - trimmed Vrk.Emperor to last 10 lines\n"
                "- Generating Top-10 leaderboards\n"
                "  - VRK.TOP10.1 written (Largest Varkands)\n"
                "  - VRK.TOP10.2 written (Largest Armies)\n"
                "  - VRK.TOP10.3 written (Last Emperors)\n"
                "  - VRK.TOP10.4 written (Hall of Fame)\n"
                "\n"
                "===================================================\n"
                "  Maintenance completed successfully\n"
                "===================================================\n"
                "\n",
            log);

  std::string news;
  // The last 20 of 25, written back with LF endings where the input had CRLF.
  for (int i = 6; i <= 25; ++i) news += "news " + std::to_string(i) + "\n";
  EXPECT_EQ(news, ReadAll(Data("VRK.NEWS")));
  EXPECT_EQ(Numbered("death", 15), ReadAll(Data("VRK.DEATHS")));  // untouched
  EXPECT_EQ(15u, FileLines(Data("VRK.ERROR")).size());
  // Of 16 lines the first one goes, so "fault 2" opens the trimmed file.
  EXPECT_EQ("fault 2", FileLines(Data("VRK.ERROR")).front());

  // Sorted by acres, highest first; the title counts the five realms, names are cut to 20
  // characters and the unnamed rank 16 is blank.
  EXPECT_EQ(
      "  |06Varkand Top 5 -- Largest Varkands\r\n"
      " \r\n"
      "|07 1|05. |02Baron    Bob                  |03     900\r\n"
      "|07 2|05. |02Duke     Cid                  |03     900\r\n"
      "|07 3|05. |02Lord     Ann                  |03     500\r\n"
      "|07 4|05. |02Emperor  Ruler With A Very Lo |03     100\r\n"
      "|07 5|05. |02         Dee                  |03      50\r\n",
      ReadAll(Data("VRK.TOP10.1")));
  // Sorted by soldiers, highest first.
  EXPECT_EQ(
      "  |06Varkand Top 5 -- Largest Armies\r\n"
      " \r\n"
      "|07 1|05. |02Baron    Bob                  |0312345678\r\n"
      "|07 2|05. |02Emperor  Ruler With A Very Lo |03     400\r\n"
      "|07 3|05. |02Duke     Cid                  |03      50\r\n"
      "|07 4|05. |02Lord     Ann                  |03      20\r\n"
      "|07 5|05. |02         Dee                  |03       0\r\n",
      ReadAll(Data("VRK.TOP10.2")));
  // The crownings trimmed to their last 10, newest first, so Ruler1 and Ruler2 are gone; names are
  // cut to 22 characters.
  EXPECT_EQ(
      "  |06Last 10 Emperors\r\n"
      " \r\n"
      "|07 1|05. |02Lord on High           |03Apr 02\r\n"
      "|07 2|05. |02An Emperor Whose Name  |03Apr 01\r\n"
      "|07 3|05. |02Ruler10                |03Mar 00\r\n"
      "|07 4|05. |02Ruler9                 |03Mar 09\r\n"
      "|07 5|05. |02Ruler8                 |03Mar 08\r\n"
      "|07 6|05. |02Ruler7                 |03Mar 07\r\n"
      "|07 7|05. |02Ruler6                 |03Mar 06\r\n"
      "|07 8|05. |02Ruler5                 |03Mar 05\r\n"
      "|07 9|05. |02Ruler4                 |03Mar 04\r\n"
      "|0710|05. |02Ruler3                 |03Mar 03\r\n",
      ReadAll(Data("VRK.TOP10.3")));
  // From Vrk.Emperors, most crownings first, with "time" in the singular for a count of 1.
  EXPECT_EQ(
      "  |06Varkand Hall of Fame -- Top 2\r\n"
      " \r\n"
      "|07 1|05. |02Lord on High           |03crowned 2 times\r\n"
      "|07 2|05. |02Ruler1                 |03crowned 1 time\r\n",
      ReadAll(Data("VRK.TOP10.4")));
}

// Seven idle rulers between two active ones; the run weeds five, in roster order, and leaves the
// other two.
TEST_F(MaintRun, AWeedingDayRemovesFiveInactiveRulersInRosterOrder) {
  AddRealm("Active One", {});
  for (int i = 1; i <= 7; ++i) {
    const std::string name = "Idle" + std::to_string(i);
    // Odd i gives rank 1 (Baron), even i rank 0 (Lord); Idle1..Idle7 are 61..67 days inactive,
    // while Active Two's 59 days are kept.
    AddRealm(name, {i % 2, 5000, 20, 60 + i});
    Game.WriteFile("messages/" + name, "|02feed\r\n");
    Game.WriteFile("mail/" + name, "letter\r\n");
  }
  AddRealm("Active Two", {0, 5000, 20, 59});

  const std::string log = Run();
  EXPECT_NE(std::string::npos, log.find("- Checking for inactive players\n"
                                        "  - Weeding Idle1 (61 days inactive)\n"
                                        "  - Weeding Idle2 (62 days inactive)\n"
                                        "  - Weeding Idle3 (63 days inactive)\n"
                                        "  - Weeding Idle4 (64 days inactive)\n"
                                        "  - Weeding Idle5 (65 days inactive)\n"
                                        "  - 5 players weeded this run\n"
                                        "- Trimming log files\n"))
      << log;
  EXPECT_EQ((std::vector<std::string>{"Active One", "Idle6", "Idle7", "Active Two"}),
            FileLines(Data("VRK.PLAYERS")));
  for (int i = 1; i <= 7; ++i) {
    const std::string name = "Idle" + std::to_string(i);
    // A weeded ruler loses the player file and the feed; Idle6 and Idle7, though idle too, keep
    // both.
    EXPECT_EQ(i > 5, fs::exists(Game.Path("players/IDLE" + std::to_string(i)))) << name;
    EXPECT_EQ(i > 5, fs::exists(Game.Path("messages/" + name))) << name;
    // Mail stays for every ruler, weeded or not.
    EXPECT_TRUE(fs::exists(Game.Path("mail/" + name))) << name;
  }
  const std::vector<std::string> deaths = FileLines(Data("VRK.DEATHS"));
  ASSERT_EQ(5u, deaths.size());
  // An obituary is stamped with month, day and a 12-hour time; its line keeps the \r because
  // FileLines splits on \n.
  const std::regex obituary(
      "\\|06[A-Z][a-z][a-z] \\d\\d  \\d{1,2}:\\d\\d [AP]M \\|03(Lord|Baron) Idle(\\d) was "
      "overthrown for becoming an inactive ruler!\\|07\r");
  for (int i = 1; i <= 5; ++i) {
    std::smatch m;
    ASSERT_TRUE(std::regex_match(deaths[i - 1], m, obituary)) << deaths[i - 1];
    EXPECT_EQ(i % 2 ? "Baron" : "Lord", m[1].str());
    EXPECT_EQ(std::to_string(i), m[2].str());
  }
  // The boards list those still on the roster.
  EXPECT_NE(std::string::npos, ReadAll(Data("VRK.TOP10.1")).find("Idle7"));
  EXPECT_EQ(std::string::npos, ReadAll(Data("VRK.TOP10.1")).find("Idle5"));
}

// A Vrk.Over file makes this a reset day: the run records the winner, purges the round and writes
// only the last two boards, with no weeding or trimming.
TEST_F(MaintRun, AResetDayStartsANewRoundAndDoesNothingElse) {
  AddRealm("Ann", {});
  AddRealm("Lord on High", {3, 100000, 800});
  for (const char* name : {"Ann", "Lord on High"}) {
    Game.WriteFile(std::string("messages/") + name, "feed\r\n");
    Game.WriteFile(std::string("mail/") + name, "letter\r\n");
  }
  const char* roundFiles[] = {"VRK.NEWS",   "VRK.DEATHS",  "Vrk.Wall",
                              "Vrk.Gamble", "VRK.TOP10.1", "VRK.TOP10.2"};
  for (const char* name : roundFiles)
    Game.WriteFile(std::string("data/") + name, Numbered("x", 30));
  Game.WriteFile("data/Vrk.Log", Numbered("call", 30));
  Game.WriteFile("data/Vrk.Emperor", "Alric on Feb 01\r\nLord on High on May 14\r\n");
  // The winner's entry is stored in upper case; the run matches it to "Lord on High" and raises
  // its count instead of adding a new name.
  Game.WriteFile("data/Vrk.Emperors", "Alric\n1\nLORD ON HIGH\n1\n");
  Game.WriteFile("data/Vrk.Over", "Lord on High on May 14 2025 21:05\r\n");

  const std::string log = WithoutRunTime(Run());
  EXPECT_EQ(Header() +
                "========================================================\n"
                "  ROUND OVER -- Resetting (winner: Lord on High)\n"
                "========================================================\n"
                "  - Lord on High added to Hall of Fame\n"
                "  - 2 player records purged\n"
                "  - Round aggregate files deleted\n"
                "  - VRK.TOP10.3 written (Last Emperors)\n"
                "  - VRK.TOP10.4 written (Hall of Fame)\n"
                "  - New round ready. Next caller starts fresh.\n"
                "\n"
                "===================================================\n"
                "  Round reset complete\n"
                "===================================================\n"
                "\n",
            log);

  // Each round file is gone, along with the roster, the round-over mark and every player, feed and
  // mail file.
  for (const char* name : roundFiles) EXPECT_FALSE(fs::exists(Data(name))) << name;
  EXPECT_FALSE(fs::exists(Data("VRK.PLAYERS")));
  EXPECT_FALSE(fs::exists(Data("Vrk.Over")));
  EXPECT_TRUE(fs::is_empty(Game.Path("players")));
  EXPECT_TRUE(fs::is_empty(Game.Path("messages")));
  EXPECT_TRUE(fs::is_empty(Game.Path("mail")));
  EXPECT_EQ(Numbered("call", 30), ReadAll(Data("Vrk.Log")));  // no trimming
  // The count goes from 1 to 2 and the stored spelling is kept.
  EXPECT_EQ("Alric\n1\nLORD ON HIGH\n2\n", ReadAll(Data("Vrk.Emperors")));
  EXPECT_EQ(
      "  |06Last 2 Emperors\r\n"
      " \r\n"
      "|07 1|05. |02Lord on High           |03May 14\r\n"
      "|07 2|05. |02Alric                  |03Feb 01\r\n",
      ReadAll(Data("VRK.TOP10.3")));
  // The Hall of Fame shows the name as stored, not as written in Vrk.Over.
  EXPECT_EQ(
      "  |06Varkand Hall of Fame -- Top 2\r\n"
      " \r\n"
      "|07 1|05. |02LORD ON HIGH           |03crowned 2 times\r\n"
      "|07 2|05. |02Alric                  |03crowned 1 time\r\n",
      ReadAll(Data("VRK.TOP10.4")));
  // Only the run lock is new in the data directory.
  std::vector<std::string> left;
  // Lists every file left in data so that anything the reset failed to delete shows up.
  for (const auto& entry : fs::directory_iterator(Game.Path("data"))) {
    left.push_back(entry.path().filename().string());
  }
  std::sort(left.begin(), left.end());
  EXPECT_EQ((std::vector<std::string>{".vrk-maint.lock", "VRK.TOP10.3", "VRK.TOP10.4",
                                      "Vrk.Emperor", "Vrk.Emperors", "Vrk.Log"}),
            left);
}

// Each failure is counted and the run reports them with exit code 1; the
// steps after a failure still run.
TEST_F(MaintRun, ARunThatMetErrorsEndsWithOne) {
  // Two errors are set up: a board path that is a directory, and an empty player file on the
  // roster.
  AddRealm("Ann", {0, 500, 20});
  AddRealm("Bob", {1, 900, 30});
  AddRealm("Idle", {0, 5000, 20, 90});
  fs::create_directories(Data("VRK.TOP10.2"));  // a board that cannot be written
  Game.WriteFile("players/BROKEN", "");         // a record that cannot be read
  Game.WriteFile("data/VRK.PLAYERS", Roster + "Broken\n");
  Game.WriteFile("data/VRK.NEWS", Numbered("news", 30));

  const std::string log = WithoutRunTime(Run(1));
  // Position 0 means the log begins with the usual header even when the run meets errors.
  EXPECT_EQ(0u, log.find(Header())) << log;
  EXPECT_NE(std::string::npos, log.find("  - Broken kept: " + Game.Path("players/BROKEN") +
                                        ": not a player file (four lines and 37 numbers)\n"))
      << log;
  // The weeding and trimming after the unreadable record still take place.
  EXPECT_NE(std::string::npos, log.find("  - Weeding Idle (90 days inactive)\n")) << log;
  EXPECT_NE(std::string::npos, log.find("  - trimmed VRK.NEWS to last 20 lines\n")) << log;
  EXPECT_NE(std::string::npos, log.find("\n"
                                        "===================================================\n"
                                        "  Maintenance completed with 2 errors\n"
                                        "===================================================\n"))
      << log;
  // Idle is weeded while Broken stays on the roster and its empty file is left untouched.
  EXPECT_EQ((std::vector<std::string>{"Ann", "Bob", "Broken"}), FileLines(Data("VRK.PLAYERS")));
  EXPECT_EQ("", ReadAll(Game.Path("players/BROKEN")));
}

// With the lock held, even a reset day's Vrk.Over leads to nothing: the run logs one line and
// exits 0.
TEST_F(MaintRun, ASecondRunLeavesEverythingToTheFirst) {
  AddRealm("Ann", {});
  AddRealm("Idle", {0, 5000, 20, 90});
  Game.WriteFile("data/VRK.NEWS", Numbered("news", 30));
  Game.WriteFile("data/Vrk.Over", "Ann on May 14 2025 21:05\r\n");
  fs::create_directories(Game.Path("data"));
  // The first run is working: it holds the run lock.
  const int lock = ::open(Data(".vrk-maint.lock").c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
  ASSERT_EQ(0, ::flock(lock, LOCK_EX));
  // Taken so the check after the run can show the roster was not rewritten.
  const auto before = fs::last_write_time(Data("VRK.PLAYERS"));
  EXPECT_EQ("Another maintenance run is still working; this run leaves everything to it.\n", Run());
  ::close(lock);
  EXPECT_EQ(Numbered("news", 30), ReadAll(Data("VRK.NEWS")));
  EXPECT_TRUE(fs::exists(Data("Vrk.Over")));
  EXPECT_TRUE(fs::exists(Game.Path("players/IDLE")));
  EXPECT_EQ(before, fs::last_write_time(Data("VRK.PLAYERS")));
}

// A caller logs in while a run of 2,000 rulers weeds. The test holds the
// players' lock once the run has loaded the roster, so the run waits at its
// first weeding while the caller joins the roster.
TEST_F(MaintRun, ACallerWhoLogsInDuringTheWeedingStaysOnTheRoster) {
  // Copied because the caller's session shows the screens, which PATH.6 names.
  fs::copy(fs::path(VARKAND_SOURCE_DIR) / "data/screens", Game.Path("screens"),
           fs::copy_options::recursive);
  for (int i = 0; i < 2000; ++i) {
    const std::string name = "Ruler" + std::to_string(i);
    Game.WriteFile("players/RULER" + std::to_string(i),
                   PlayerFile({0, 5000, 20, i % 400 == 399 ? 80 : 1}));
    Roster += name + "\n";
  }
  Game.WriteFile("data/VRK.PLAYERS", Roster);

  // Holding this flock on the players directory makes the run wait at its first weeding.
  const int players = ::open(Game.Path("players").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_EQ(0, ::flock(players, LOCK_EX));
  auto run = StartRun();
  // Once this line appears the roster is loaded, so a name the caller adds later is missing from
  // the run's copy.
  ASSERT_TRUE(run->Expect("- Checking for inactive players\n", 30000)) << run->Seen();

  TDoorHarness caller(VARKAND_BINARY);
  caller.WriteConfig(RANKS + "PATH.1=" + Game.Path("players/") + "\nPATH.2=" + Game.Path("data/") +
                     "\nPATH.3=" + Game.Path("messages/") + "\nPATH.5=" + Game.Path("mail/") +
                     "\nPATH.6=" + Game.Path("screens/") + "\n");
  const int fd = caller.ConnectCaller();
  // The drop file hands the caller's socket from ConnectCaller to the door; the roster is expected
  // to gain "Newcomer" from it.
  caller.Start({"-D" + caller.WriteFile("node1/door32.sys",
                                        "2\r\n" + std::to_string(fd) +
                                            "\r\n38400\r\nTest BBS\r\n1\r\nSome Caller\r\n"
                                            "Newcomer\r\n10\r\n60\r\n1\r\n1\r\n")});
  ASSERT_TRUE(caller.Expect("Press any key")) << caller.Seen();
  caller.Send(" ");
  // The caller is on the roster file once the login is through; with a login
  // that waits for the players' lock itself, the run goes on after a while.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // Polls the roster every 20 ms for at most 5 seconds before the lock is released either way.
  while (ReadAll(Data("VRK.PLAYERS")).find("Newcomer\n") == std::string::npos &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ::close(players);

  const std::string log = run->ReadFor(60000);
  EXPECT_EQ(0, run->WaitExit(10000));
  // The weeding still removes all five idle rulers.
  EXPECT_NE(std::string::npos, log.find("  - 5 players weeded this run\n")) << log;
  ASSERT_TRUE(caller.Expect(COMMAND_PROMPT)) << caller.Seen();
  caller.Send("q");
  // Quitting asks for confirmation, which the Enter sent next gives.
  ASSERT_TRUE(caller.Expect("Really quit Varkand?")) << caller.Seen();
  caller.Send("\r");
  EXPECT_EQ(0, caller.WaitExit());

  const std::vector<std::string> roster = FileLines(Data("VRK.PLAYERS"));
  // 2000 rulers less the five weeded plus the caller.
  EXPECT_EQ(1996u, roster.size());
  EXPECT_NE(roster.end(), std::find(roster.begin(), roster.end(), "Newcomer"));
  // Ruler399 is one of the five weeded.
  EXPECT_EQ(roster.end(), std::find(roster.begin(), roster.end(), "Ruler399"));
}
