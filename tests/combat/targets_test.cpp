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
  EXPECT_TRUE(PickTarget(Call(), "Ann Lee", chosen));
  EXPECT_EQ("Other 35", chosen);
  const std::string out = Output();
  const size_t more = out.find("|0E-- More -- ");
  ASSERT_NE(std::string::npos, more);
  EXPECT_LT(out.find("|0EOther 20 "), more);
  EXPECT_EQ(std::string::npos, out.find("Other 21 "));
  EXPECT_NE(std::string::npos,
            out.find(std::string(60, ' ') + "\r\r\n|03Enter number of Player to attack ", more));
}

// An old roster may list a realm under several names that share its player
// file: each realm is offered once, under its first name, and never the
// chooser's own, whichever of its names the chooser plays under.
TEST_F(CombatTest, EachRealmIsOfferedOnceAndNeverTheChoosersOwn) {
  WriteFile("data/VRK.PLAYERS", "Joe_Bob\nAnn\n\nJoe/Bob\nANN \njoe\\bob\nCy\n");
  const struct {
    std::string Chooser, Typed;
    std::vector<std::string> Offered;
    std::string Chosen;
  } cases[] = {
      {"Joe_Bob", "3\r", {"Ann", "Cy"}, ""},
      {"joe/bob", "2\ry", {"Ann", "Cy"}, "Cy"},
      {"Ann", "1\ry", {"Joe_Bob", "Cy"}, "Joe_Bob"},
  };
  for (const auto& c : cases) {
    Io.Type(c.Typed);
    std::string chosen;
    EXPECT_EQ(!c.Chosen.empty(), PickTarget(Call(), c.Chooser, chosen));
    EXPECT_EQ(c.Chosen, chosen) << c.Chooser;
    const std::string out = Output();
    for (size_t i = 0; i < c.Offered.size(); ++i) {
      EXPECT_TRUE(out.find(std::to_string(i + 1) + "|07. |0E" + c.Offered[i] + " ") !=
                  std::string::npos)
          << c.Chooser << out;
    }
    EXPECT_EQ(std::string::npos, out.find(std::to_string(c.Offered.size() + 1) + "|07. "))
        << c.Chooser << out;
    EXPECT_EQ(c.Chosen.empty(), out.find("Not a valid choice.") != std::string::npos) << out;
  }
}

}  // namespace
