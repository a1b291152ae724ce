#include "combat/targets.h"

#include "combat_fixture.h"

namespace {

class TargetsTest : public CombatTest {
 protected:
  void SetUp() override {
    CombatTest::SetUp();
    std::string roster = "Ann Lee\n";
    for (int i = 1; i <= 40; ++i) roster += "Other " + std::to_string(i) + "\n";
    WriteFile("data/VRK.PLAYERS", roster);
  }
};

// Q at the page break ends the listing, not the choice: the number prompt
// follows and a ruler left unshown can still be picked.
TEST_F(TargetsTest, QStopsTheListingAndAnyNumberCanStillBeChosen) {
  Io.Type("q35\ry");
  std::string chosen;
  EXPECT_TRUE(PickTarget(Dirs.Players, Dirs.Data, "Ann Lee", chosen));
  EXPECT_EQ("Other 35", chosen);
  const std::string out = Output();
  const size_t more = out.find("|0E-- More -- ");
  ASSERT_NE(std::string::npos, more);
  EXPECT_LT(out.find("|0EOther 20 "), more);
  EXPECT_EQ(std::string::npos, out.find("Other 21 "));
  EXPECT_NE(std::string::npos,
            out.find(std::string(60, ' ') + "\r\r\n|03Enter number of Player to attack ", more));
}

}  // namespace
