// Weeding inactive rulers. The test clock stands on 14 May 2025, day 134.
#include "maint/weeding.h"

#include <map>

#include "maint/maint_fixture.h"
#include "maint/round_reset.h"
#include "platform/text.h"

namespace {

constexpr int32_t ACTIVE_DAY = 130;     // 4 days ago
constexpr int32_t INACTIVE_DAY = 64;    // 70 days ago
constexpr int32_t LAST_YEAR_DAY = 300;  // 199 days ago, last year

}  // namespace

class WeedingTest : public MaintTest {
 protected:
  // Weeds the roster file's names as a run does; returns the log.
  std::string Weed() {
    Roster = LoadRoster(Data);
    return WeedRoster();
  }
  std::string WeedRoster() {
    TRosterRecords records(Players, Session.Config());
    return Logged(
        [&] { Weeded = WeedInactivePlayers(Players, Data, Messages, Roster, 60, records); });
  }
  std::vector<std::string> Roster;
  int32_t Weeded = -1;
};

TEST_F(WeedingTest, AgesAreCountedWithinTheYearCycle) {
  PutPlayer("Ann", 75);  // 59 days
  PutPlayer("Bob", 74);  // 60 days
  PutPlayer("Cid", LAST_YEAR_DAY);
  PutPlayer("Dee", -1);  // no day stored: never weeded
  PutPlayer("Eve", 134);
  PutRoster({"Ann", "Bob", "Cid", "Dee", "Eve"});
  const std::string log = Weed();
  EXPECT_TRUE(LogHas(log, "  - Weeding Bob (60 days inactive)\n")) << log;
  EXPECT_TRUE(LogHas(log, "  - Weeding Cid (199 days inactive)\n")) << log;
  EXPECT_EQ(2, Weeded);
  EXPECT_EQ((std::vector<std::string>{"Ann", "Dee", "Eve"}), LoadRoster(Data));
}

TEST_F(WeedingTest, AtMostFiveAreWeededAndTheSixthStopsTheWalk) {
  std::vector<std::string> names;
  for (const char* name : {"R1", "R2", "R3", "R4", "Ghost", "R5", "R6", "Lost", "R7"}) {
    names.push_back(name);
    if (name[0] == 'R') PutPlayer(name, INACTIVE_DAY, 1);
    if (name[0] == 'R') Put(Messages + name, "feed\r\n");
  }
  PutRoster(names);
  const std::string log = Weed();
  EXPECT_EQ(
      "- Checking for inactive players\n"
      "  - Weeding R1 (70 days inactive)\n"
      "  - Weeding R2 (70 days inactive)\n"
      "  - Weeding R3 (70 days inactive)\n"
      "  - Weeding R4 (70 days inactive)\n"
      "  - Ghost has no record; removing from roster\n"
      "  - Weeding R5 (70 days inactive)\n"
      "  - 5 players weeded this run\n",
      log);
  EXPECT_EQ((std::vector<std::string>{"R6", "Lost", "R7"}), LoadRoster(Data));
  EXPECT_EQ(LoadRoster(Data), Roster);
  for (const char* gone : {"R1", "R5"}) {
    EXPECT_FALSE(Exists(Players + gone)) << gone;
    EXPECT_FALSE(Exists(Messages + std::string(gone))) << gone;
  }
  EXPECT_TRUE(Exists(Players + "R6"));
  EXPECT_TRUE(Exists(Messages + "R6"));
  const std::string deaths = Read(Data + "VRK.DEATHS");
  EXPECT_TRUE(LogHas(deaths,
                     "|06May 14  9:05 PM |03Count R1 was overthrown for becoming an inactive "
                     "ruler!|07\r\n|06May 14"))
      << deaths;
  EXPECT_EQ(5u, SplitLines(deaths).size());
}

TEST_F(WeedingTest, ANameListedTwiceGoesTwiceAndAnOddRankHasNoTitle) {
  PutPlayer("Ann Lee", INACTIVE_DAY, 16);
  PutRoster({"Ann Lee", "Bob", "ANN LEE "});
  PutPlayer("Bob", ACTIVE_DAY);
  const std::string log = Weed();
  EXPECT_TRUE(LogHas(log, "  - ANN LEE shares Ann Lee's player file; removing from roster\n"))
      << log;
  EXPECT_EQ((std::vector<std::string>{"Bob"}), LoadRoster(Data));
  EXPECT_EQ("|06May 14  9:05 PM |03 Ann Lee was overthrown for becoming an inactive ruler!|07\r\n",
            Read(Data + "VRK.DEATHS"));
}

// Names without a player file and blank lines leave the roster file in the
// run that finds them, whether anyone is weeded or not.
TEST_F(WeedingTest, AGhostAndABlankLineLeaveTheRosterFileWithNobodyWeeded) {
  PutPlayer("Ann", ACTIVE_DAY);
  Put(Players + "BROKEN", "just one line\n");
  PutRoster({"Ann", "", "Ghost", "  ", "Broken"});
  EXPECT_EQ(
      "- Checking for inactive players\n"
      "  - A blank line; removing from roster\n"
      "  - A blank line; removing from roster\n"
      "  - Ghost has no record; removing from roster\n"
      "  - Broken kept: " +
          Players + "BROKEN: not a player file (four lines and 37 numbers)\n" +
          "  - 0 players weeded this run\n",
      Weed());
  EXPECT_EQ((std::vector<std::string>{"Ann", "Broken"}), Roster);
  EXPECT_EQ(Roster, LoadRoster(Data));
  EXPECT_TRUE(Exists(Players + "BROKEN"));
}

// An old roster may list one realm under several names that lead to its
// player file: the first line stays, each other goes with a line in the log,
// and none counts as a failure.
TEST_F(WeedingTest, LinesSharingAnEarlierLinesPlayerFileLeave) {
  PutPlayer("Joe_Bob", ACTIVE_DAY);
  PutPlayer("../../etc/x", ACTIVE_DAY);
  PutRoster({"Joe_Bob", "Joe/Bob", "../../etc/x", " joe\\bob", "..\\..\\etc\\x"});
  EXPECT_EQ(
      "- Checking for inactive players\n"
      "  - Joe/Bob shares Joe_Bob's player file; removing from roster\n"
      "  - joe\\bob shares Joe_Bob's player file; removing from roster\n"
      "  - ..\\..\\etc\\x shares ../../etc/x's player file; removing from roster\n"
      "  - 0 players weeded this run\n",
      Weed());
  EXPECT_EQ(0, MaintErrorCount());
  EXPECT_EQ((std::vector<std::string>{"Joe_Bob", "../../etc/x"}), Roster);
  EXPECT_EQ(Roster, LoadRoster(Data));
  EXPECT_TRUE(Exists(Players + "JOE_BOB"));
  EXPECT_TRUE(Exists(Players + ".._.._ETC_X"));
}

// A player file the record layer rejects stays, with its name on the roster
// (once), and is reported once a run until the sysop mends or deletes it; the
// round reset deletes it with the others.
TEST_F(WeedingTest, ARejectedPlayerFileStaysUntilTheRoundEnds) {
  const std::map<std::string, std::string> rejected = {
      {"Empty", ""},
      {"Short", "Jan 02\nJan 02 5\n"},
      {"Garbled", "Jan 02\nJan 02 5\n 3:09PM\nnot numbers\n"},
  };
  for (const auto& [name, content] : rejected) Put(Players + UpperCase(name), content);
  PutPlayer("Old", INACTIVE_DAY);
  const std::vector<std::string> kept = {"Empty", "Short", "Garbled"};
  PutRoster({"Empty", "Old", "Short", "Garbled", "EMPTY"});
  const std::string log = Weed();
  EXPECT_TRUE(LogHas(log, "  - EMPTY shares Empty's player file; removing from roster\n")) << log;
  for (const auto& [name, content] : rejected) {
    const std::string line = "  - " + name + " kept: " + Players + UpperCase(name) +
                             ": not a player file (four lines and 37 numbers)\n";
    EXPECT_TRUE(LogHas(log, line)) << log;
    EXPECT_EQ(log.find(line), log.rfind(line)) << log;
    EXPECT_EQ(content, Read(Players + UpperCase(name)));
  }
  EXPECT_EQ(3, MaintErrorCount());
  EXPECT_EQ(1, Weeded);
  EXPECT_EQ(kept, Roster);
  EXPECT_EQ(kept, LoadRoster(Data));

  Put(Data + "Vrk.Over", "Ann on May 14\r\n");
  Logged([&] { RoundReset(Players, Data, Messages, Mail); });
  for (const auto& [name, content] : rejected) EXPECT_FALSE(Exists(Players + UpperCase(name)));
}

// The failure line gives the system's message, as the other failure lines do.
TEST_F(WeedingTest, ARosterThatCannotBeSavedIsReportedWithTheSystemsMessage) {
  PutPlayer("Old", INACTIVE_DAY);
  PutPlayer("Ann", ACTIVE_DAY);
  PutRoster({"Old", "Ann"});
  Put(Data + "VRK.DEATHS", "");
  ::chmod((Data + "VRK.DEATHS").c_str(), 0666);
  ::chmod(Data.c_str(), 0755);  // no new file in it for another user
  const std::string log = Logged([&] {
    EXPECT_EQ(1, AsUnprivileged([&] {
                std::vector<std::string> roster = LoadRoster(Data);
                TRosterRecords records(Players, Session.Config());
                WeedInactivePlayers(Players, Data, Messages, roster, 60, records);
                return MaintErrorCount();
              }));
  });
  EXPECT_TRUE(LogHas(log, "  - Weeding Old (70 days inactive)\n")) << log;
  EXPECT_TRUE(LogHas(log, "\nFailed to save roster: Permission denied\n")) << log;
  EXPECT_EQ((std::vector<std::string>{"Old", "Ann"}), LoadRoster(Data));
}

// Callers who log in while the run works: a newcomer joins the roster file,
// a ruler found inactive plays again before the deletion, and a weeded name
// founds a new realm before the roster is written.
TEST_F(WeedingTest, CallersOfTheRunningDayAreNotLost) {
  PutPlayer("Old", INACTIVE_DAY);
  PutPlayer("Back", INACTIVE_DAY);
  PutRoster({"Old", "Back"});
  Roster = LoadRoster(Data);
  TRosterRecords records(Players, Session.Config());
  records.Get("Back");     // the walk saw Back inactive ...
  PutPlayer("Back", 134);  // ... and Back logged in since
  PutPlayer("New", 134);
  PutRoster({"Old", "Back", "New"});
  const std::string log =
      Logged([&] { Weeded = WeedInactivePlayers(Players, Data, Messages, Roster, 60, records); });
  EXPECT_TRUE(LogHas(log, "  - Back has played since; kept\n")) << log;
  EXPECT_EQ(1, Weeded);
  EXPECT_TRUE(Exists(Players + "BACK"));
  EXPECT_EQ((std::vector<std::string>{"Back", "New"}), LoadRoster(Data));
}

// The roster is written after the walk: a name the walk found without a
// record, whose caller founded a realm by then, stays on it (so does a
// weeded name whose caller came back).
TEST_F(WeedingTest, ANameWhoseRealmWasFoundedDuringTheRunStays) {
  PutPlayer("Old", INACTIVE_DAY);
  PutRoster({"Ghost", "Old"});
  Roster = LoadRoster(Data);
  TRosterRecords records(Players, Session.Config());
  records.Get("Ghost");     // the walk finds no record ...
  PutPlayer("Ghost", 134);  // ... and the caller founds a realm
  const std::string log =
      Logged([&] { WeedInactivePlayers(Players, Data, Messages, Roster, 60, records); });
  EXPECT_TRUE(LogHas(log, "  - Ghost has no record; removing from roster\n")) << log;
  EXPECT_EQ((std::vector<std::string>{"Ghost"}), LoadRoster(Data));
}

TEST_F(WeedingTest, ARecordThatCannotBeReadIsKeptAndTheWeedingGoesOn) {
  PutPlayer("Locked", INACTIVE_DAY);
  PutPlayer("Old", INACTIVE_DAY);
  ::chmod((Players + "LOCKED").c_str(), 0);
  PutRoster({"Locked", "Old"});
  ::chmod((Data + "VRK.PLAYERS").c_str(), 0666);
  const std::string log = Logged([&] {
    EXPECT_EQ(0, AsUnprivileged([&] {
                std::vector<std::string> roster = LoadRoster(Data);
                TRosterRecords records(Players, Session.Config());
                return WeedInactivePlayers(Players, Data, Messages, roster, 60, records) == 1 ? 0
                                                                                              : 1;
              }));
  });
  EXPECT_TRUE(
      LogHas(log, "  - Locked kept: Error reading " + Players + "LOCKED: Permission denied\n"))
      << log;
  EXPECT_TRUE(LogHas(log, "  - Weeding Old (70 days inactive)\n")) << log;
  EXPECT_TRUE(Exists(Players + "LOCKED"));
  EXPECT_EQ((std::vector<std::string>{"Locked"}), LoadRoster(Data));
}

// A roster line the game could never have written names no file: a NUL
// would cut the path short at another ruler's file, dots name directories.
TEST_F(WeedingTest, ANameThatIsNoFileNameTouchesNoFile) {
  PutPlayer("Ann", INACTIVE_DAY);
  Put(Messages + "Ann", "feed\r\n");
  PutRoster({std::string("Ann\0x", 5), "..", "../data/VRK.NEWS", "Bob"});
  PutPlayer("Bob", ACTIVE_DAY);
  Put(Data + "VRK.NEWS", "news\r\n");
  const std::string log = Weed();
  EXPECT_TRUE(LogHas(log, "  - Ann?x has no record; removing from roster\n")) << log;
  EXPECT_TRUE(LogHas(log, "  - .. has no record; removing from roster\n")) << log;
  EXPECT_TRUE(Exists(Players + "ANN"));
  EXPECT_TRUE(Exists(Messages + "Ann"));
  EXPECT_TRUE(Exists(Data + "VRK.NEWS"));
  EXPECT_EQ(0, Weeded);
}
