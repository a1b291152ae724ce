// The hall of fame, its board, and the winner of a round as the round-end
// flag names it.
#include "maint/hall_of_fame.h"

#include "maint/maint_fixture.h"
#include "maint/round_reset.h"

// A name matches regardless of case and surrounding spaces and keeps the spelling already in the
// file. A new name is appended with count 1, the file is rewritten with plain newlines, and
// nothing is logged.
TEST_F(MaintTest, AppendToHallOfFameCountsAnotherCrowning) {
  Put(Data + "Vrk.Emperors", "  Alric \r\n2\r\nBeth\r\n1\r\n");
  EXPECT_EQ("", Logged([&] {
              EXPECT_TRUE(AppendToHallOfFame(Data, "ALRIC"));
              EXPECT_TRUE(AppendToHallOfFame(Data, "Cora"));
            }));
  EXPECT_EQ("Alric\n3\nBeth\n1\nCora\n1\n", Read(Data + "Vrk.Emperors"));
}

// A count that is not a number, or is missing at the end of the file, is read as 1 before adding.
// A missing file starts a new hall.
TEST_F(MaintTest, AppendToHallOfFameReadsAMissingOrBadCountAsOne) {
  Put(Data + "Vrk.Emperors", "Alric\nmany\nBeth");
  EXPECT_TRUE(AppendToHallOfFame(Data, "beth"));
  EXPECT_EQ("Alric\n1\nBeth\n2\n", Read(Data + "Vrk.Emperors"));
  std::filesystem::remove(Data + "Vrk.Emperors");
  EXPECT_TRUE(AppendToHallOfFame(Data, "Dana"));
  EXPECT_EQ("Dana\n1\n", Read(Data + "Vrk.Emperors"));
}

TEST_F(MaintTest, AHallOfFameThatCannotBeReadIsNotRewritten) {
  const std::string hall = "Alric\n7\n";
  Put(Data + "Vrk.Emperors", hall);
  ::chmod((Data + "Vrk.Emperors").c_str(), 0);
  const std::string log = Logged([&] {
    EXPECT_EQ(1, AsUnprivileged([&] { return AppendToHallOfFame(Data, "Beth") ? 0 : 1; }));
  });
  EXPECT_EQ(
      "Failed to update Hall of Fame: Error reading " + Data + "Vrk.Emperors: Permission denied\n",
      log);
  EXPECT_EQ(hall, Read(Data + "Vrk.Emperors"));
}

TEST_F(MaintTest, GenerateHallOfFameListsCompletePairsByCount) {
  // Dana has no count line, so only complete pairs are listed, highest count first. Names are cut
  // to a fixed column, and a count of 1 reads "time".
  Put(Data + "Vrk.Emperors", "Alric\n1\nA ruler with a name too long for it\n3\nCora\n3\nDana\n");
  EXPECT_EQ("  - VRK.TOP10.4 written (Hall of Fame)\n",
            Logged([&] { GenerateHallOfFame(Data, 10); }));
  EXPECT_EQ(
      "  |06Varkand Hall of Fame -- Top 3\r\n"
      " \r\n"
      "|07 1|05. |02A ruler with a name to |03crowned 3 times\r\n"
      "|07 2|05. |02Cora                   |03crowned 3 times\r\n"
      "|07 3|05. |02Alric                  |03crowned 1 time\r\n",
      Read(Data + "VRK.TOP10.4"));
}

TEST_F(MaintTest, GenerateHallOfFameNeedsAPair) {
  Put(Data + "Vrk.Emperors", "Alric\n");
  // A file with no complete pair writes no board and logs nothing.
  EXPECT_EQ("", Logged([&] { GenerateHallOfFame(Data, 10); }));
  EXPECT_FALSE(Exists(Data + "VRK.TOP10.4"));
}

// The winner is the first line's text before its last " on ", trimmed. A line with no " on " is
// taken whole, and an empty first line, an empty file or no file give an empty name.
TEST_F(MaintTest, ReadOverWinnerTakesTheNameBeforeTheLastOn) {
  struct {
    const char* flag;
    const char* winner;
  } cases[] = {
      {"Alric on May 14 2025 21:05\r\n", "Alric"},
      {"  Lord on High on May 14 2025 21:05  \r\nmore\r\n", "Lord on High"},
      {"Nameless Winner\n", "Nameless Winner"},
      {"", ""},
      {"\r\nAlric on May 14 2025 21:05\r\n", ""},
  };
  for (const auto& c : cases) {
    Put(Data + "Vrk.Over", c.flag);
    EXPECT_EQ(c.winner, ReadOverWinner(Data)) << c.flag;
  }
  std::filesystem::remove(Data + "Vrk.Over");
  EXPECT_EQ("", ReadOverWinner(Data));
}
