/*
 * Checks the player record format and the roster. A player file holds three text lines and then
 * one line of space-separated stats. The stats are reached by index, with labels and range errors,
 * and names are turned into upper-case file names with slashes made safe. The roster keeps one
 * line per player file; the tests cover how it is saved and loaded and how names are added, looked
 * up and removed.
 */
#include "rules/player.h"

#include <climits>
#include <functional>

#include "platform/files.h"
#include "platform/text.h"
#include "rules/names.h"
#include "support/rules_fixture.h"
#include "support/records.h"

namespace {

// The stats line InitNewPlayer gives, one number per index from kFirstStatIndex to kLastStatIndex.
const std::string NEW_REALM_STATS =
    "0 5000 1000 10000 5000 20 0 0 0 0 0 2 0 0 15 0 0 0 4 8 0 30 20 0 10 0 0 0 0 0 5 3 1 0 0 0 0";

class PlayerTest : public RulesTest {
 protected:
  std::string Dir() { return Path("players/"); }
  TVarkandPlayer NewRealm() {
    TVarkandPlayer p;
    InitNewPlayer(p);
    return p;
  }
  std::vector<int64_t> AllStats(const TVarkandStats& AStats) {
    std::vector<int64_t> out;
    for (int32_t i = kFirstStatIndex; i <= kLastStatIndex; ++i) {
      out.push_back(GetStatByIndex(AStats, i));
    }
    return out;
  }
};

TEST_F(PlayerTest, StatsLineRoundTrip) {
  EXPECT_EQ(NEW_REALM_STATS, BuildStatsLine(NewRealm().Stats));
  TVarkandStats stats;
  for (int32_t i = kFirstStatIndex; i <= kLastStatIndex; ++i) {
    // The multiplication binds before the shift, so each stat gets ±2^(i+20), negative at every
    // third index. The values are distinct and wide without overflowing int64 up to index 40.
    SetStatByIndex(stats, i, (i % 3 == 0 ? -1 : 1) * int64_t{1} << (i + 20));
  }
  // The int64 extremes and -5 must show up next to each other in index order.
  SetStatByIndex(stats, 5, INT64_MIN);
  SetStatByIndex(stats, 6, INT64_MAX);
  SetStatByIndex(stats, 7, -5);
  std::string line = BuildStatsLine(stats);
  EXPECT_NE(std::string::npos, line.find(" -9223372036854775808 9223372036854775807 -5 "));
  // The stats line is read as the fourth line of a player file, after three lines of text.
  const TVarkandStats back = StatsOfFile("a\nb\nc\n" + line + "\n");
  EXPECT_EQ(AllStats(stats), AllStats(back));
}

TEST_F(PlayerTest, NextTokenAndTokenToInt64) {
  // Positions start at 1 and skip spaces and tabs. After "ab" (chars 3–4) pos is 5, and after "cd"
  // it is 9, one past the end, where the next token is empty.
  int32_t pos = 1;
  EXPECT_EQ("ab", NextToken(" \tab  cd", pos));
  EXPECT_EQ(5, pos);
  EXPECT_EQ("cd", NextToken(" \tab  cd", pos));
  EXPECT_EQ(9, pos);
  EXPECT_EQ("", NextToken(" \tab  cd", pos));
  struct {
    std::string text;
    int64_t value;
  } cases[] = {{"", -1},
               {"12", 12},
               {"+12", 12},
               {"-12", -12},
               {"-", -1},
               {"+", -1},
               {"1-2", -1},
               {"1.5", -1},
               {"0x10", -1},
               {"007", 7},
               {" 7", -1},
               {"9223372036854775807", INT64_MAX},
               {"-9223372036854775808", INT64_MIN},
               {"9223372036854775808", -1}};
  // Only an optional sign and decimal digits are accepted, and leading zeros are fine. A leading
  // space, a dot, "0x", a lone sign or a value past int64 gives the fallback -1.
  for (const auto& c : cases) EXPECT_EQ(c.value, TokenToInt64(c.text, -1)) << c.text;
}

TEST_F(PlayerTest, StatIndicesAndLabels) {
  // Index 3 and index 41 lie outside the stats. Their labels say so, and Get and Set throw naming
  // the index.
  EXPECT_EQ("(unknown 3)", StatLabel(3));
  EXPECT_EQ("(unknown 41)", StatLabel(41));
  EXPECT_EQ("Rank", StatLabel(4));
  EXPECT_EQ("Palace %", StatLabel(12));
  EXPECT_EQ("Attacks W/Away", StatLabel(37));
  EXPECT_EQ("(reserved)", StatLabel(40));
  TVarkandStats stats;
  SetStatByIndex(stats, 18, 42);
  EXPECT_EQ(42, stats.TaxRate);
  SetStatByIndex(stats, 40, 9);
  EXPECT_EQ(9, stats.Reserved40);
  try {
    GetStatByIndex(stats, 41);
    ADD_FAILURE() << "no error";
  } catch (const EVrkPlayerError& e) {
    EXPECT_STREQ("GetStatByIndex: index 41 out of range", e.what());
  }
  try {
    SetStatByIndex(stats, 3, 1);
    ADD_FAILURE() << "no error";
  } catch (const EVrkPlayerError& e) {
    EXPECT_STREQ("SetStatByIndex: index 3 out of range", e.what());
  }
}

TEST_F(PlayerTest, NamesAndFileNames) {
  // Names are trimmed and ASCII letters are upper-cased.
  EXPECT_EQ("ANN LEE", NormalizePlayerName("  ann lee\t"));
  EXPECT_EQ("\xe4NN", NormalizePlayerName("\xe4nn"));  // only ASCII letters change case
  // The directory is joined with exactly one slash, and an empty one becomes "./".
  EXPECT_EQ("/p/ANN LEE", PlayerFileName("/p", " ann lee "));
  EXPECT_EQ("/p/ANN LEE", PlayerFileName("/p/", "Ann Lee"));
  EXPECT_EQ("/p/A_B_C", PlayerFileName("/p/", "a/b\\c"));
  EXPECT_EQ("/p/.._X", PlayerFileName("/p/", "../x"));
  EXPECT_EQ("./BOB", PlayerFileName("", "Bob"));  // the current directory, never the root
  EXPECT_EQ("./VRK.PLAYERS", RosterFileName(""));
  EXPECT_EQ("data/VRK.PLAYERS", RosterFileName("data"));
}

TEST_F(PlayerTest, SaveCreatesDirectoriesAndRewritesWithLineFeeds) {
  TVarkandPlayer p = NewRealm();
  p.Name = " ann lee ";
  p.FirstPlay = "Apr 07";
  p.LastPlay = "Apr 27 117";
  p.LastTime = " 3:07PM";
  p.Stats.Money = -5;
  // SavePlayer creates the missing directories and names the file after the normalized name. The
  // name itself is not written into the file.
  SavePlayer(Path("deep/players"), p);
  const std::string expected = "Apr 07\nApr 27 117\n 3:07PM\n" + BuildStatsLine(p.Stats) + "\n";
  EXPECT_EQ(expected, ReadFileBytes(Path("deep/players/ANN LEE")));

  // A CRLF file reads back the same, and saving it again writes LF line ends.
  WriteFile("players/BOB",
            "Apr 07\r\nApr 27 117\r\n 3:07PM\r\n" + BuildStatsLine(p.Stats) + "\r\n");
  TVarkandPlayer bob;
  ASSERT_TRUE(ReadRecord(Dir(), "Bob", bob));
  EXPECT_EQ(-5, bob.Stats.Money);
  SavePlayer(Dir(), bob);
  EXPECT_EQ(expected, ReadFileBytes(Path("players/BOB")));
}

TEST_F(PlayerTest, FileErrorsNameTheFile) {
  WriteFile("blocker", "a file where a directory should be");
  EnsureDirectory(Path("data/VRK.PLAYERS"));  // a directory where the roster should be
  TVarkandPlayer p = NewRealm();
  p.Name = "Ann";
  struct {
    std::function<void()> run;
    std::string prefix;
  } cases[] = {
      {[&] { SavePlayer(Path("blocker/players"), p); },
       "Error writing " + Path("blocker/players/ANN") + ": "},
      {[&] { SaveRoster(Path("blocker/"), {"Ann"}); },
       "Error writing " + Path("blocker/VRK.PLAYERS") + ": "},
      {[&] { SaveRoster(Path("data/"), {"Ann"}); },
       "Error writing " + Path("data/VRK.PLAYERS") + ": "},
  };
  for (const auto& c : cases) {
    try {
      c.run();
      ADD_FAILURE() << "no error for " << c.prefix;
    } catch (const EVrkPlayerError& e) {
      EXPECT_EQ(0u, std::string(e.what()).find(c.prefix)) << e.what();
    }
  }
}

TEST_F(PlayerTest, RosterFile) {
  const std::string dir = Path("data/");
  // A missing roster reads as empty, and an empty roster is saved as an empty file.
  EXPECT_TRUE(LoadRoster(dir).empty());
  SaveRoster(dir, {});
  EXPECT_EQ("", ReadFileBytes(dir + "VRK.PLAYERS"));
  // CR, CRLF and LF all end a line. The blank line is kept, and so is the last line without a line
  // end.
  WriteFile("data/VRK.PLAYERS", "Ann\r\n\nBob\rCy");
  EXPECT_EQ((std::vector<std::string>{"Ann", "", "Bob", "Cy"}), LoadRoster(dir));
  SaveRoster(dir, LoadRoster(dir));
  EXPECT_EQ("Ann\n\nBob\nCy\n", ReadFileBytes(dir + "VRK.PLAYERS"));
}

TEST_F(PlayerTest, RosterRules) {
  std::vector<std::string> roster;
  // The spelling is stored trimmed. Duplicates are found by normalized name, so " ann lee " and
  // "BOB" are refused.
  EXPECT_TRUE(AddToRoster(roster, "  Bob  "));
  EXPECT_TRUE(AddToRoster(roster, "Ann Lee"));
  EXPECT_FALSE(AddToRoster(roster, " ann lee "));
  EXPECT_FALSE(AddToRoster(roster, "BOB"));
  EXPECT_EQ((std::vector<std::string>{"Bob", "Ann Lee"}), roster);
  roster = {"ann", "Bob", " ANN", "Cy", "Ann "};
  // Every entry with the same normalized name goes, including " ANN" and "Ann ".
  EXPECT_TRUE(RemoveFromRoster(roster, "aNN"));
  EXPECT_EQ((std::vector<std::string>{"Bob", "Cy"}), roster);
  EXPECT_FALSE(RemoveFromRoster(roster, "Dee"));
  EXPECT_EQ(2u, roster.size());
}

// Names that lead to one player file are one realm on the roster: the first
// spelling listed is its name, a later one adds nothing, and a removal takes
// every line of the file.
TEST_F(PlayerTest, TheRosterKeepsOneLinePerPlayerFile) {
  std::vector<std::string> roster = {"Ann", "Joe_Bob"};
  for (const std::string name : {"Joe/Bob", "Joe\\Bob", " joe_bob ", "JOE/BOB"}) {
    // All four spellings map to the Joe_Bob file, so the lookup returns the listed spelling and
    // AddToRoster refuses them. "Joe Bob" keeps its space, so it is a different file.
    EXPECT_EQ("Joe_Bob", RosterNameOfFile(roster, name)) << name;
    EXPECT_FALSE(AddToRoster(roster, name)) << name;
  }
  EXPECT_EQ("", RosterNameOfFile(roster, "Joe Bob"));
  EXPECT_TRUE(AddToRoster(roster, "../../etc/x"));
  // Both path spellings map to one file name, so the backslash form counts as the name already
  // listed.
  EXPECT_EQ("../../etc/x", RosterNameOfFile(roster, "..\\..\\etc\\x"));
  EXPECT_FALSE(AddToRoster(roster, "..\\..\\etc\\x"));
  EXPECT_EQ((std::vector<std::string>{"Ann", "Joe_Bob", "../../etc/x"}), roster);

  roster = {"", " ", "Joe/Bob", "Ann", "Joe_Bob ", "joe\\bob"};
  EXPECT_EQ("", RosterNameOfFile(roster, ""));
  // "Joe/Bob" is listed first among the spellings of that file, so it is the one returned.
  EXPECT_EQ("Joe/Bob", RosterNameOfFile(roster, "Joe_Bob"));
  // The removal takes "Joe/Bob", "Joe_Bob " and "joe\bob" but leaves "" and " ".
  EXPECT_TRUE(RemoveFromRoster(roster, "JOE_BOB"));
  EXPECT_EQ((std::vector<std::string>{"", " ", "Ann"}), roster);
}

}  // namespace
