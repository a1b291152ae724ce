#include <gtest/gtest.h>

#include "league/board_list.h"
#include "league_boards_fixture.h"
#include "platform/files.h"

namespace {

class LeagueRunTest : public LeagueBoardsTest {
 protected:
  void SetUp() override {
    LeagueBoardsTest::SetUp();
    SetUpBoards({{1, "Hub Keep"}, {2, "Ice Castle"}, {3, "Dark Tower"}});
  }

  std::vector<TLeagueBoard> BoardsHeld(int32_t ANumber) const {
    const auto list = ParseBoardListText(ReadBoardFile(ANumber, "data/league/boards"));
    return list ? list->Boards : std::vector<TLeagueBoard>{};
  }
};

TEST_F(LeagueRunTest, TheHubsListReachesEveryBoardAndItsKeptCopiesGoOnceAcknowledged) {
  ASSERT_TRUE(Run(1));
  EXPECT_EQ(2u, FilesIn(1, "data/league/sent").size());
  EXPECT_EQ(2, Carry());
  ASSERT_TRUE(Run(2));
  ASSERT_TRUE(Run(3));
  for (int32_t board : {2, 3}) {
    EXPECT_EQ(BoardsHeld(1), BoardsHeld(board));
    EXPECT_NE(std::string::npos, ReadBoardFile(board, "data/VRK.NEWS").find("Dark Tower joined"));
  }
  EXPECT_EQ(2, Carry());  // each member's acknowledgement, on its own
  ASSERT_TRUE(Run(1));
  EXPECT_TRUE(FilesIn(1, "data/league/sent").empty());
  EXPECT_EQ(0, Carry());  // acknowledgements are not acknowledged
}

}  // namespace
