/*
 * Runs whole visits through PlayVisit with typed keys and checks what the caller sees and what
 * reaches the disk. That covers the player file under players/, the roster in data/VRK.PLAYERS,
 * pending news and mail, the round-over notice and the error log. Visit starts a new call and
 * swallows TProgramEnded, so a quit or a hang-up just ends the visit and the captured output is
 * returned. Other tests call the visit's parts directly: the daily reset, the name check and the
 * roster update.
 */
#include "game/play.h"

#include "drivers.h"
#include "game_fixture.h"
#include "platform/files.h"
#include "platform/program_end.h"
#include "support/records.h"

namespace {

const std::string NEW_REALM_STATS =
    "0 5000 1000 10000 5000 20 0 0 0 0 0 2 0 0 15 0 0 0 4 8 0 30 20 0 10 0 0 0 0 0 5 3 1 0 0 0 0";
// The pause shown after pending messages; tests count it to prove it comes at most once.
const std::string PRESS_ANY_KEY = "|0E(|0FPress any key|0E)|07 ";

class PlayTest : public GameTest {
 protected:
  // Runs a whole visit; a lost connection or an ended program ends it too.
  std::string Visit(const std::string& AKeys) {
    Io.Type(AKeys);
    try {
      NewCall();  // each visit is a call of its own
      PlayVisit(Call());
    } catch (const TProgramEnded&) {
    }
    return Output();
  }
  std::vector<std::string> FileLines(const std::string& ARelative) {
    return SplitLines(ReadFileBytes(Path(ARelative)));
  }
  void WritePlayer(const std::string& AName, const std::string& ALastPlay,
                   const TVarkandStats& AStats) {
    // Writes a player file in the four-line layout the game saves: first-play line, last-play
    // line, time and the stats line built from AStats.
    WriteFile("players/" + AName,
              "Mar 01\n" + ALastPlay + "\n 9:00AM\n" + BuildStatsLine(AStats) + "\n");
  }
  TVarkandStats NewStats() {
    TVarkandPlayer p;
    InitNewPlayer(p);
    return p.Stats;
  }
};

TEST_F(PlayTest, NewPlayerIsWelcomedSavedAtOnceAndListed) {
  Io.CarrierUp = false;  // the caller hangs up after the first key
  // The y shows the status screen, proving the menu came up before the call dropped.
  std::string out = Visit("y");
  EXPECT_TRUE(Contains(out,
                       "\r\n|0EWelcome, Ann Lee! A new varkand awaits.|07\r\n"
                       "|0AYou begin with 5000 acres, 1000 serfs, and 5000 gold.|07\r\n"));
  // A new realm has no pending messages, so no pause appears.
  EXPECT_FALSE(Contains(out, PRESS_ANY_KEY));
  EXPECT_TRUE(Contains(out, "|0C[missing file: Vrk.Menu1]|07"));
  EXPECT_TRUE(Contains(out, "Your Current Status"));
  // The realm is saved before any command runs, with the same date in its first two lines; a
  // returning player keeps the first line as written.
  EXPECT_EQ((std::vector<std::string>{"Mar 14", "Mar 14 73", " 3:09PM", NEW_REALM_STATS}),
            FileLines("players/ANN LEE"));
  EXPECT_EQ(std::vector<std::string>{"Ann Lee"}, FileLines("data/VRK.PLAYERS"));
  // StartMinutes is the time of day in minutes: 15:09 gives 15 * 60 + 9 = 909.
  EXPECT_EQ(15 * 60 + 9, G.StartMinutes);
}

TEST_F(PlayTest, ReturningPlayerAndTheNewDay) {
  struct {
    std::string lastPlay;
    bool newDay;
  } cases[] = {{"Mar 13 72", true}, {"Mar 14 73", false}, {"", true},
               {"Mar 14", false},   {"MAR 14 73", true},  {"Mar 1", true}};
  for (const auto& c : cases) {
    TVarkandPlayer p;
    InitNewPlayer(p);
    p.LastPlay = c.lastPlay;
    p.Stats.TurnsToday = 5;
    p.Stats.FightsToday = 3;
    p.Stats.MinsToday = 7;
    p.Stats.PlaysToday = 4;
    ResetDailyCountersIfNewDay(p);
    EXPECT_EQ(c.newDay ? 0 : 5, p.Stats.TurnsToday) << c.lastPlay;
    EXPECT_EQ(c.newDay ? 0 : 3, p.Stats.FightsToday) << c.lastPlay;
    EXPECT_EQ(c.newDay ? 0 : 7, p.Stats.MinsToday) << c.lastPlay;
    // PlaysToday is left alone even on a new day.
    EXPECT_EQ(4, p.Stats.PlaysToday) << c.lastPlay;
  }
}

TEST_F(PlayTest, ReturningPlayerLoginAndQuit) {
  TVarkandStats stats = NewStats();
  stats.Rank = 2;
  stats.TurnsToday = 5;
  stats.PlaysToday = 4;
  WritePlayer("ANN LEE", "Mar 13 72", stats);
  WriteFile("data/VRK.PLAYERS", "Bob\n");
  // A lowercase alias still finds the file named in capitals, and the greeting uses the alias as
  // typed.
  Door().DoorDropInfo.Alias = "ann lee";
  std::string out = Visit("q\r");
  EXPECT_TRUE(Contains(out, "\r\n|0AWelcome back, Duke ann lee!|07\r\n"));
  EXPECT_FALSE(Contains(out, "A new varkand awaits"));
  EXPECT_TRUE(Contains(out, "|0AFarewell, Duke ann lee!|07\r\n"));
  EXPECT_TRUE(G.Quitting);
  auto lines = FileLines("players/ANN LEE");
  ASSERT_EQ(4u, lines.size());
  EXPECT_EQ("Mar 01", lines[0]);
  EXPECT_EQ("Mar 14 73", lines[1]);
  const TVarkandStats saved = StatsOfFile(ReadFileBytes(Path("players/ANN LEE")));
  // The file was last played on another day, so the login reset clears TurnsToday before the quit
  // saves it.
  EXPECT_EQ(0, saved.TurnsToday);
  EXPECT_EQ(5, saved.PlaysToday);
  EXPECT_EQ(2, saved.ConsecutivePlays);
  // The alias is appended after the existing entry, in the spelling it was typed.
  EXPECT_EQ((std::vector<std::string>{"Bob", "ann lee"}), FileLines("data/VRK.PLAYERS"));
}

TEST_F(PlayTest, AnUnreadableRecordAtLoginIsLoggedAndLeftAlone) {
  // A stats line of only three numbers cannot be read as a player file.
  WriteFile("players/ANN LEE", "Mar 01\nMar 13 72\n 9:00AM\n0 5000 1000\n");
  SetErrorLogPath(Path("VRK.ERROR"));
  std::string out = Visit("q\r");
  SetErrorLogPath("");
  EXPECT_TRUE(
      Contains(out, "|0CYour varkand's record could not be read. The sysop has been told;"));
  EXPECT_FALSE(Contains(out, "Welcome"));
  EXPECT_FALSE(Contains(out, "Your command"));
  // The unreadable file is kept byte for byte, and no roster is written for this caller.
  EXPECT_EQ("Mar 01\nMar 13 72\n 9:00AM\n0 5000 1000\n", ReadFileBytes(Path("players/ANN LEE")));
  EXPECT_FALSE(FileExists(Path("data/VRK.PLAYERS")));
  EXPECT_TRUE(Contains(ReadFileBytes(Path("VRK.ERROR")), "ANN LEE: not a player file"));
}

TEST_F(PlayTest, WelcomeBackWithARankOutsideTheTable) {
  // A rank past the title table and a negative one both show as "(rank N)".
  for (int64_t rank : {20, -3}) {
    TVarkandStats stats = NewStats();
    stats.Rank = rank;
    WritePlayer("ANN LEE", "Mar 14 73", stats);
    std::string out = Visit("q\r");
    std::string title = "(rank " + std::to_string(rank) + ")";
    EXPECT_TRUE(Contains(out, "|0AWelcome back, " + title + " Ann Lee!|07")) << rank;
    EXPECT_TRUE(Contains(out, "|0AFarewell, " + title + " Ann Lee!|07")) << rank;
  }
}

TEST_F(PlayTest, PendingFeedAndMailAreShownOnceAndDeleted) {
  // The byte 25 and the two characters after it are expected to be shown as a colour code.
  WriteFile("messages/Ann Lee", "Bob raided you.\r\n" + std::string(1, 25) + "c2Ouch\r\n");
  WriteFile("mail/Ann Lee", "From Bob: hello\r\n");
  // The leading space answers the pause after the messages; q and Enter then quit.
  std::string out = Visit(" q\r");
  EXPECT_TRUE(Contains(out,
                       "\r\n|0E--- Combat news while you were away ---|07\r\n"
                       "Bob raided you.\r\n|0COuch\r\n|07\r\n"
                       "\r\n|0E--- You have new mail ---|07\r\n"
                       "From Bob: hello\r\n|07\r\n" +
                           PRESS_ANY_KEY + "\r\n"));
  // News and mail share one pause.
  EXPECT_EQ(1u, CountOf(out, PRESS_ANY_KEY));
  EXPECT_FALSE(FileExists(Path("messages/Ann Lee")));
  EXPECT_FALSE(FileExists(Path("mail/Ann Lee")));
  // The second visit finds both files gone, so neither the heading nor the pause appears.
  out = Visit("q\r");
  EXPECT_FALSE(Contains(out, "Combat news"));
  EXPECT_FALSE(Contains(out, PRESS_ANY_KEY));
}

TEST_F(PlayTest, OnlyMailPendingAndNamesWithSlashes) {
  // Slashes and backslashes in the alias become underscores in the file names under mail/ and
  // players/.
  Door().DoorDropInfo.Alias = "A/B\\C";
  WriteFile("mail/A_B_C", "note");
  std::string out = Visit(" q\r");
  EXPECT_FALSE(Contains(out, "Combat news"));
  EXPECT_TRUE(Contains(out, "|0E--- You have new mail ---|07\r\nnote|07\r\n" + PRESS_ANY_KEY));
  EXPECT_FALSE(FileExists(Path("mail/A_B_C")));
  EXPECT_TRUE(FileExists(Path("players/A_B_C")));
}

TEST_F(PlayTest, RoundOverIsAnnouncedAfterTheMessages) {
  // The presence of data/Vrk.Over marks the round as over; the notice must come after the mail.
  WriteFile("data/Vrk.Over", "over\r\n");
  WriteFile("mail/Ann Lee", "note");
  std::string out = Visit(" q\r");
  size_t mail = out.find("You have new mail");
  size_t over = out.find(
      "\r\n|0EThis round of Varkand is over. A new round starts after the next\r\n"
      "|0Emaintenance run. You can still browse Wall, News, Mail, etc.|07\r\n");
  ASSERT_NE(std::string::npos, over);
  EXPECT_LT(mail, over);
  EXPECT_TRUE(G.RoundOver);
}

TEST_F(PlayTest, UnusableNamesAreRefused) {
  using namespace std::string_literals;
  // Refused: empty or blank names, names made only of dots, names holding control bytes, NUL or
  // DEL, and names over 100 characters, where a leading space counts.
  const std::string names[] = {"",
                               "   ",
                               ".",
                               "..",
                               " .. ",
                               "...",
                               "a\0b"s,
                               "a\rb",
                               "..\0x"s,
                               "Bob\r",
                               "Bob\n",
                               "\nBob",
                               "Bob\0"s,
                               "\x1b[2JBob",
                               "Bo\x07"
                               "b",
                               "\x19",
                               "Bob\x1f",
                               "Bob\x7f",
                               "\tBob",
                               std::string(101, 'a'),
                               " " + std::string(100, 'a')};
  for (const auto& name : names) {
    EXPECT_FALSE(IsUsablePlayerName(name)) << name;
    Door().DoorDropInfo.Alias = name;
    std::string out = Visit("q\r");
    EXPECT_TRUE(Contains(out, "|0CSorry, your name cannot be used in Varkand")) << name;
    EXPECT_FALSE(Contains(out, "Welcome")) << name;
    EXPECT_FALSE(Contains(out, "Your command")) << name;
    // Drops keys the refused caller never read, so they do not leak into the next case.
    Io.Input.clear();
  }
  // A refused name creates neither the players directory nor the roster.
  EXPECT_FALSE(DirectoryExists(Path("players")));
  EXPECT_FALSE(FileExists(Path("data/VRK.PLAYERS")));
  for (const std::string& name :
       {".a"s, "a."s, "Bob"s, "-"s, " x "s, "~\x80\xff"s, std::string(100, 'a')}) {
    EXPECT_TRUE(IsUsablePlayerName(name)) << name;
  }
}

// An old roster may list one realm under several names: the first is its
// ruler's. Any other name of its player file is refused before the file or
// the roster is touched; the ruler's own name in any letter case plays.
TEST_F(PlayTest, ANameLeadingToAnotherRulersFileIsRefused) {
  // Joe_Bob owns players/JOE_BOB, and the roster's second entry Joe/Bob maps to that same file
  // name.
  WritePlayer("JOE_BOB", "Mar 01 60", NewStats());
  WriteFile("data/VRK.PLAYERS", "Joe_Bob\nJoe/Bob\n");
  const std::string file = ReadFileBytes(Path("players/JOE_BOB"));
  // Slash, backslash, other letter case and surrounding spaces all lead to that same file.
  for (const std::string alias : {"Joe/Bob", "Joe\\Bob", " joe/bob "}) {
    Door().DoorDropInfo.Alias = alias;
    const std::string out = Visit("q\r");
    EXPECT_TRUE(Contains(out,
                         "\r\n|0CThat name is too close to the ruler Joe_Bob's name.\r\n"
                         "|0CPlease call again under another name.|07\r\n"))
        << alias << out;
    EXPECT_FALSE(Contains(out, "Welcome")) << alias;
    EXPECT_FALSE(Contains(out, "Your command")) << alias;
    Io.Input.clear();
  }
  // The refused calls change neither the file nor the roster.
  EXPECT_EQ(file, ReadFileBytes(Path("players/JOE_BOB")));
  EXPECT_EQ((std::vector<std::string>{"Joe_Bob", "Joe/Bob"}), FileLines("data/VRK.PLAYERS"));
  Door().DoorDropInfo.Alias = "JOE_bob";
  // The ruler's own name in mixed case still plays.
  EXPECT_TRUE(Contains(Visit("q\r"), "Welcome back, Baron JOE_bob!"));
}

// "@" sets a ruler's name apart from another board's: no new realm takes
// it, and a ruler on the roster already keeps it.
TEST_F(PlayTest, ANewNameHoldingTheBoardMarkIsRefused) {
  Door().DoorDropInfo.Alias = "Bob@Ice Castle";
  const std::string out = Visit("q\r");
  EXPECT_TRUE(Contains(out,
                       "\r\n|0CA new ruler's name may not hold \"@\": it marks the rulers of the "
                       "league's other boards.\r\n|0CPlease call again under another name.|07\r\n"))
      << out;
  EXPECT_FALSE(Contains(out, "Welcome"));
  // Either there is no players directory or it holds no file for the refused name.
  EXPECT_FALSE(DirectoryExists(Path("players")) && FileExists(Path("players/BOB@ICE CASTLE")));
  EXPECT_FALSE(FileExists(Path("data/VRK.PLAYERS")));
  Io.Input.clear();
  // A ruler already on the roster keeps a name holding "@".
  WritePlayer("AL@HOME", "Mar 01 60", NewStats());
  WriteFile("data/VRK.PLAYERS", "Al@Home\n");
  Door().DoorDropInfo.Alias = "Al@Home";
  EXPECT_TRUE(Contains(Visit("q\r"), "Welcome back, Baron Al@Home!"));
}

TEST_F(PlayTest, AddPlayerToRosterKeepsOneEntryPerName) {
  // A blank name adds nothing and does not even create the roster.
  AddPlayerToRoster(Call(), "  ");
  EXPECT_FALSE(FileExists(Path("data/VRK.PLAYERS")));
  // Names are trimmed and compared without regard to case, so the first spelling stays and "ANN
  // LEE" is not added.
  AddPlayerToRoster(Call(), " Ann Lee ");
  AddPlayerToRoster(Call(), "ANN LEE");
  AddPlayerToRoster(Call(), "Bob");
  EXPECT_EQ((std::vector<std::string>{"Ann Lee", "Bob"}), FileLines("data/VRK.PLAYERS"));
}

}  // namespace
