/*
 * Tests how a standing, a board's list of realms with their figures, travels between boards and is
 * kept on disk. StandingPartRecords splits a standing into parts of one STANDING record plus REALM
 * records, each within a byte budget. ReadStandingPart checks a part strictly against the board
 * that sent it. ApplyStandingPart gathers parts in a parts directory and replaces the held
 * standing file only when the set of a newer standing is complete. MergeStandings builds the
 * league standing from the held files of listed boards, and the fixture commits every returned
 * TLeagueChanges as the league run would.
 */
#include "league/standing.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "league/packet.h"
#include "league/standing_boards.h"
#include "league/standing_files.h"
#include "platform/file_info.h"
#include "platform/file_ops.h"
#include "rules/config.h"
#include "rules/player.h"
#include "support/temp_fixture.h"

namespace {

TStanding SampleStanding(int32_t ABoard, int64_t AStamp, size_t ACount) {
  // The figures after the name are acres, soldiers, serfs, rank and years, in the order
  // LivingRealms fills them below.
  TStanding standing{ABoard, AStamp, {}};
  for (size_t i = 0; i < ACount; ++i) {
    const auto n = static_cast<int64_t>(i);
    // Names with the bytes an escape carries, and every figure's width.
    const std::string name = "Ruler\\" + std::to_string(i) + (i % 3 == 0 ? " of the @Vale" : "");
    // For the league standing each realm gets a board from 1 to 5; otherwise it carries the
    // standing's own board. Realm 0 gets kMaxStandingFigure soldiers, so the widest figure is
    // carried.
    standing.Realms.push_back(
        {ABoard == kLeagueStandingBoard ? static_cast<int32_t>(1 + i % 5) : ABoard, name,
         n * 7919 % 100003, i == 0 ? kMaxStandingFigure : n, n * 31, static_cast<int32_t>(i % 16),
         n % 40});
  }
  return standing;
}

size_t PartBytes(const std::vector<TRecord>& ARecords) {
  size_t bytes = 0;
  // Counts the bytes the records take as packet lines: each line plus one newline. The splitter
  // must keep each part within its budget on this measure.
  for (const TRecord& record : ARecords) bytes += RecordLine(record).size() + 1;
  return bytes;
}

class StandingFilesTest : public TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    // Every test gets its own league directories under the temporary data directory.
    Dirs = TLeagueDirs(Path("data"));
  }

  // Does what the league run does with a packet's changes.
  void Commit(const TLeagueChanges& AChanges) {
    for (const TFileChange& change : AChanges.Files) {
      // A change without contents stands for a deletion of that path.
      if (change.Contents) {
        WriteFileAtomic(change.Path, *change.Contents);
      } else {
        DeleteFile(change.Path);
      }
    }
    Log.insert(Log.end(), AChanges.LogLines.begin(), AChanges.LogLines.end());
  }

  TLeagueChanges Apply(const TStandingPart& APart) {
    TLeagueChanges changes;
    ApplyStandingPart(Dirs, APart, changes);
    Commit(changes);
    return changes;
  }

  // The parts of AStanding as the receiver reads them from its packets.
  std::vector<TStandingPart> Parts(const TStanding& AStanding, size_t ABudget, int32_t AOrigin) {
    std::vector<TStandingPart> parts;
    for (const auto& records : StandingPartRecords(AStanding, ABudget)) {
      const TStandingPartRead read = ReadStandingPart(records, AOrigin, 1);
      // Every part the splitter makes must be accepted by the reader for the sending board.
      EXPECT_TRUE(read.Ok()) << read.Error;
      parts.push_back(read.Part);
    }
    return parts;
  }

  TStanding Held(int32_t ABoard) {
    const TStandingFile file = ReadStandingFile(HeldStandingPath(Dirs, ABoard));
    EXPECT_EQ(file.Skipped, 0u) << file.Problem;
    // Board -1 marks that no file is held, so tests can tell "nothing held" from any real
    // standing.
    if (!file.Present) return {-1, 0, {}};
    return {file.Standing.Board, file.Standing.Stamp, file.Standing.Realms};
  }

  void Hold(const TStanding& AStanding) {
    // Writes the held file directly, bypassing the parts, to set a starting state.
    WriteFileAtomic(HeldStandingPath(Dirs, AStanding.Board), StandingFileText(AStanding));
  }

  TLeagueDirs Dirs{""};
  std::vector<std::string> Log;
};

TEST_F(StandingFilesTest, ALargeStandingGoesThroughPartsAndComesBackWhole) {
  // A board's standing (the hub holds it) and the league's (a member holds it).
  for (const int32_t board : {7, kLeagueStandingBoard}) {
    // 10000 realms in a budget of 32768 bytes must give more than ten parts, each within the
    // budget.
    const TStanding sent = SampleStanding(board, 1700000000, 10000);
    const size_t budget = 32768;
    const auto records = StandingPartRecords(sent, budget);
    ASSERT_GT(records.size(), 10u);
    for (const auto& part : records) EXPECT_LE(PartBytes(part), budget);
    // The league standing is accepted from board 1, as the reader test below shows; a board
    // standing must come from its own board.
    std::vector<TStandingPart> parts = Parts(sent, budget, board == 0 ? 1 : board);
    // The packets come in reverse order; nothing is replaced before the last.
    std::reverse(parts.begin(), parts.end());
    // Every part but the original first is applied; the set is incomplete, so nothing may be held
    // yet.
    for (size_t i = 0; i + 1 < parts.size(); ++i) Apply(parts[i]);
    EXPECT_EQ(Held(board).Board, -1);
    Apply(parts.back());
    EXPECT_EQ(Held(board), sent);
    std::vector<std::string> left;
    ASSERT_TRUE(ListNames(Dirs.Parts(), left));
    // Once the standing is complete, no part files are left behind.
    EXPECT_TRUE(left.empty());
  }
}

TEST_F(StandingFilesTest, OnlyANewerWholeStandingReplacesTheOneHeld) {
  const TStanding held = SampleStanding(4, 1000, 3);
  const struct {
    int64_t Stamp;
    bool Replaces;
  } rows[] = {{999, false}, {1000, false}, {1001, true}};
  for (const auto& row : rows) {
    // The held standing is reset for each row, so a replacing row cannot change what the next row
    // compares against.
    Hold(held);
    const TStanding arriving = SampleStanding(4, row.Stamp, 200);
    for (const TStandingPart& part : Parts(arriving, 4096, 4)) Apply(part);
    EXPECT_EQ(Held(4), row.Replaces ? arriving : held) << row.Stamp;
    std::vector<std::string> left;
    ListNames(Dirs.Parts(), left);
    EXPECT_TRUE(left.empty()) << row.Stamp;  // parts of a stale standing are dropped
  }
}

TEST_F(StandingFilesTest, AMissingPartKeepsTheOldStandingUntilItComes) {
  const TStanding held = SampleStanding(4, 1000, 3);
  Hold(held);
  const TStanding arriving = SampleStanding(4, 2000, 300);
  std::vector<TStandingPart> parts = Parts(arriving, 4096, 4);
  ASSERT_GE(parts.size(), 3u);
  // Part 1 is withheld. Applying the rest, a repeat of the first part and the last part still
  // leaves the old standing held.
  for (size_t i = 0; i + 1 < parts.size(); ++i) {
    if (i != 1) Apply(parts[i]);
  }
  Apply(parts.front());  // a repeat changes nothing
  Apply(parts.back());
  EXPECT_EQ(Held(4), held);
  // A newer standing overtakes the incomplete one; an older part then is dropped.
  const TStanding newer = SampleStanding(4, 3000, 300);
  const std::vector<TStandingPart> newerParts = Parts(newer, 4096, 4);
  // The newer standing's first part displaces the incomplete older set. The late part 1 of the
  // older standing is then dropped instead of completing it.
  Apply(newerParts.front());
  Apply(parts[1]);
  EXPECT_EQ(Held(4), held);
  // The remaining newer parts complete the newer standing, and no part files are left.
  for (size_t i = 1; i < newerParts.size(); ++i) Apply(newerParts[i]);
  EXPECT_EQ(Held(4), newer);
  std::vector<std::string> left;
  ListNames(Dirs.Parts(), left);
  EXPECT_TRUE(left.empty());
}

TEST_F(StandingFilesTest, TheHubMergesTheBoardsStillInTheLeague) {
  Hold({1, 100, {{1, "Ann", 500, 10, 5, 1, 3}, {1, "Bob", 90, 80, 5, 0, 2}}});
  Hold({2, 100, {{2, "Cid", 700, 1, 1, 2, 9}}});
  Hold({3, 100, {{3, "Ann", 500, 3, 3, 3, 3}}});
  // A damaged line in a held standing is skipped and logged, never the end.
  std::string damaged = StandingFileText({3, 100, {{3, "Ann", 500, 3, 3, 3, 3}}});
  WriteFileAtomic(HeldStandingPath(Dirs, 3), damaged + "REALM\tDee\t-5\t0\t0\t0\t0\n");
  TLeagueChanges changes;
  // Board 2 is not listed and board 9 holds nothing, so only boards 1 and 3 are merged, larger
  // acres first. 5000 becomes the merge's stamp.
  const TStandingMerge merge = MergeStandings(Dirs, {3, 1, 9}, 5000, changes);
  Commit(changes);
  const TStanding expected{
      kLeagueStandingBoard,
      5000,
      {{1, "Ann", 500, 10, 5, 1, 3}, {3, "Ann", 500, 3, 3, 3, 3}, {1, "Bob", 90, 80, 5, 0, 2}}};
  EXPECT_TRUE(merge.Changed);
  EXPECT_EQ(merge.Standing, expected);
  EXPECT_EQ(Held(kLeagueStandingBoard), expected);
  ASSERT_EQ(Log.size(), 1u);
  EXPECT_NE(Log[0].find("line 3: a bad number"), std::string::npos) << Log[0];

  // Nothing new: nothing written, the stamp kept. Board 2 joins back with
  // an older clock: the new merge is still stamped after the old one.
  TLeagueChanges same;
  // The same boards with unchanged files give Changed false and no file writes.
  EXPECT_FALSE(MergeStandings(Dirs, {1, 3}, 6000, same).Changed);
  EXPECT_TRUE(same.Files.empty());
  TLeagueChanges back;
  // Board 2 rejoins and the clock given is 10, below the held 5000. The merge is still stamped
  // 5001, one past the held one, so it reads as newer; Cid's 700 acres lead.
  const TStandingMerge again = MergeStandings(Dirs, {1, 2, 3}, 10, back);
  EXPECT_TRUE(again.Changed);
  EXPECT_EQ(again.Standing.Stamp, 5001);
  EXPECT_EQ(again.Standing.Realms.front().Name, "Cid");
}

TEST(StandingRecords, AStrictReaderSaysWhyItRefusesAPart) {
  // Header fields are the board, the stamp, the part number and the part count. A part number
  // above the count, or a count of 0, is refused.
  const TRecord header{"STANDING", {"4", "1000", "1", "1"}};
  const TRecord realm{"REALM", {"Ann", "1", "2", "3", "4", "5"}};
  const auto with = [](TRecord ARecord, size_t AField, const std::string& AText) {
    ARecord.Fields[AField] = AText;
    return ARecord;
  };
  const struct {
    std::vector<TRecord> Records;
    int32_t Origin;
    const char* Error;
  } rows[] = {
      {{header, realm}, 4, ""},
      {{{"STANDING", {"0", "1000", "1", "1"}}, {"REALM", {"Ann", "1", "2", "3", "4", "5", "9"}}},
       1,
       ""},
      {{}, 4, "no STANDING record"},
      {{realm, header}, 4, "a REALM record before STANDING"},
      {{header, header}, 4, "a STANDING record in a standing"},
      {{header, realm}, 5, "board 5 sent the standing of board 4"},
      {{{"STANDING", {"0", "1000", "1", "1"}}}, 4, "board 4 sent the standing of board 0"},
      {{with(header, 0, "1000"), realm}, 4, "bad board number"},
      {{with(header, 1, "-1"), realm}, 4, "bad stamp"},
      {{with(header, 2, "3"), realm}, 4, "bad part number"},
      {{with(header, 3, "0"), realm}, 4, "bad part count"},
      {{{"STANDING", {"4", "1000", "1"}}}, 4, "STANDING with 3 fields"},
      {{header, {"REALM", {"Ann", "1", "2", "3", "4"}}}, 4, "REALM with 5 fields"},
      {{header, with(realm, 0, " Ann")}, 4, "a name no ruler could have"},
      {{header, with(realm, 0, "...")}, 4, "a name no ruler could have"},
      {{header, with(realm, 0, "A\x01nn")}, 4, "a name no ruler could have"},
      {{header, with(realm, 0, std::string(101, 'a'))}, 4, "a name no ruler could have"},
      {{header, with(realm, 1, "-1")}, 4, "a bad number"},
      {{header, with(realm, 2, "012")}, 4, "a bad number"},
      {{header, with(realm, 3, "1e3")}, 4, "a bad number"},
      {{header, with(realm, 4, "2147483648")}, 4, "a bad number"},
      {{header, with(realm, 5, "9999999999999999999")}, 4, "a bad number"},
      {{header, with(realm, 5, "")}, 4, "a bad number"},
  };
  for (const auto& row : rows) {
    const TStandingPartRead read = ReadStandingPart(row.Records, row.Origin, 1);
    // Refusals are matched by the error containing the expected text, not by equality.
    if (*row.Error == '\0') {
      EXPECT_TRUE(read.Ok()) << read.Error;
    } else {
      EXPECT_NE(read.Error.find(row.Error), std::string::npos) << read.Error << " / " << row.Error;
    }
  }
  // More realms than one part can hold.
  std::vector<TRecord> many(kMaxPacketBytes / 19 + 2, realm);
  many.front() = header;
  EXPECT_EQ(ReadStandingPart(many, 4, 1).Error, "more realms than fit one part");
}

TEST(StandingRecords, TheSplitterRefusesWhatCannotBeSent) {
  const TStanding standing = SampleStanding(2, 1000, 5);
  // A 60-byte budget is refused for this standing, and so is a name beginning with a tab; both
  // throw std::invalid_argument.
  EXPECT_THROW(StandingPartRecords(standing, 60), std::invalid_argument);
  TStanding badName = standing;
  badName.Realms[2].Name = "\tAnn";
  EXPECT_THROW(StandingPartRecords(badName, 4096), std::invalid_argument);
  // An empty standing is one part holding only its header.
  const auto empty = StandingPartRecords({2, 1000, {}}, 4096);
  ASSERT_EQ(empty.size(), 1u);
  EXPECT_EQ(empty[0], (std::vector<TRecord>{{"STANDING", {"2", "1000", "1", "1"}}}));
}

TEST(LeagueBoards, TheLargestRealmsAndArmiesWithTheirBoards) {
  TVarkandConfig config;
  config.AssignKey("RANK.0", "Baron");
  config.AssignKey("RANK.2", "Duke");
  const TStanding standing{kLeagueStandingBoard,
                           1000,
                           {{1, "Ann", 1200, 40, 1, 2, 3},
                            {2, "Bob", 800, 9000, 1, 0, 3},
                            {9, "Cid", 800, 10, 1, 99, 3}}};
  // The rank title comes from RANK.<rank>, so ranks 0 and 2 show Baron and Duke, while rank 99,
  // which has no title, shows blank. A board missing from the name list shows as "Board 9". Fields
  // are padded to fixed columns, and Bob and Cid, tied at 800 acres, appear Bob first.
  const TLeagueBoards boards = LeagueBoardLines(standing, "Northern Realms",
                                                {{1, "Ice Castle"}, {2, "Sunny Shore"}}, config);
  EXPECT_EQ(boards.Realms,
            (std::vector<std::string>{
                "  |06Northern Realms Top 3 -- Largest Varkands", " ",
                "|07 1|05. |02Duke     Ann                  |05Ice Castle       |03    1200",
                "|07 2|05. |02Baron    Bob                  |05Sunny Shore      |03     800",
                "|07 3|05. |02         Cid                  |05Board 9          |03     800"}));
  EXPECT_EQ(boards.Armies,
            (std::vector<std::string>{
                "  |06Northern Realms Top 3 -- Largest Armies", " ",
                "|07 1|05. |02Baron    Bob                  |05Sunny Shore      |03    9000",
                "|07 2|05. |02Duke     Ann                  |05Ice Castle       |03      40",
                "|07 3|05. |02         Cid                  |05Board 9          |03      10"}));
}

class LivingRealmsTest : public TempDirTest {};

TEST_F(LivingRealmsTest, TheRostersLoadableRealmsOnceEachWithFiguresASendCarries) {
  // Saves a player file with the given name and acres and fixed other figures, so every figure a
  // standing carries is checked.
  const auto found = [this](const std::string& AName, int64_t AAcres) {
    TVarkandPlayer player;
    InitNewPlayer(player);
    player.Name = AName;
    player.Stats.Acres = AAcres;
    player.Stats.Soldiers = 12;
    player.Stats.Rank = 3;
    player.Stats.YearsPlayed = 4;
    player.Stats.Serfs = 5;
    SavePlayer(Path("players/"), player);
  };
  // The .keep files make sure the players and data directories exist before anything is saved into
  // them.
  WriteFile("players/.keep", "");
  WriteFile("data/.keep", "");
  found("Ann Lee", 300);
  found("Bob", -7);
  WriteFile("players/DEE", "damaged\n");
  // Roster names without a loadable player file are left out: Cid, the damaged DEE, the empty name
  // and "...". " ann lee" adds no second realm beside "Ann Lee", and Bob's -7 acres are sent as 0.
  SaveRoster(Path("data/"), {"Ann Lee", " ann lee", "Bob", "Cid", "Dee", "", "..."});
  TVarkandConfig config;
  const auto realms = LivingRealms(6, TGameDirs{Path("players/"), Path("data/"), "", ""}, config);
  EXPECT_EQ(realms, (std::vector<TStandingEntry>{{6, "Ann Lee", 300, 12, 5, 3, 4},
                                                 {6, "Bob", 0, 12, 5, 3, 4}}));
}

}  // namespace
