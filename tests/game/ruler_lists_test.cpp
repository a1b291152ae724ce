// The three lists of rulers (the rulers list, the attack and curse target
// list, the mail recipient list) with a ruler whose file cannot be read.
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "combat/targets.h"
#include "community/mail.h"
#include "game/screens.h"
#include "game_fixture.h"
#include "platform/files.h"

namespace {

class RulerListsTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    SetUpCaller();
    TVarkandPlayer bob;
    InitNewPlayer(bob);
    bob.Name = "Bob Roe";
    bob.Stats.Rank = 1;
    SavePlayer(G.PlayersDir, bob);
    // A directory where the file should be, and a file cut short: neither
    // can be read, by root or anyone else.
    EnsureDirectory(Path("players/CY ASH"));
    WriteFile("players/DI FAY", "Mar 01\nMar 14 73\n");
    std::string roster = "Ann Lee\nBob Roe\nCy Ash\nDi Fay\n";
    if (::geteuid() != 0) {  // a file this user may not read
      WriteFile("players/ED OAK", ReadFileBytes(Path("players/BOB ROE")));
      ::chmod(Path("players/ED OAK").c_str(), 0);
      roster += "Ed Oak\n";
    }
    WriteFile("data/VRK.PLAYERS", roster + "Ghost\n");
  }
  std::vector<std::string> Unreadable() const {
    if (::geteuid() != 0) return {"Cy Ash", "Di Fay", "Ed Oak"};
    return {"Cy Ash", "Di Fay"};
  }
};

std::string Padded(const std::string& AName) {
  return AName + std::string(20 - AName.size(), ' ');
}

struct TListCase {
  const char* List;
  std::function<void()> Show;
  std::string Good;                                      // Bob Roe's line
  std::function<std::string(int, std::string)> Missing;  // by number and name
  bool ListsNoFile;                                      // Ghost, who has no file, is listed
  std::string After;                                     // what follows the list
};

// Each list shows the readable ruler, the same "(record missing)" line for
// every file that cannot be read, and goes on.
TEST_F(RulerListsTest, AnUnreadableRecordIsShownAsMissingAndTheCallGoesOn) {
  const TListCase cases[] = {
      {"rulers", [this] { DoListRulers(Call()); },
       "  |0FBob Roe              |07Rank: |0ECount      |07Acres: |0A5000     |07Yrs: |0A0\r\n",
       [](int, const std::string& AName) {
         return "  |0F" + Padded(AName) + " |07(record missing)\r\n";
       },
       false, "(record missing)\r\n\r\n"},
      {"targets",
       [this] {
         std::string chosen;
         Io.Type("\r");
         PickTarget(Call(), "Ann Lee", chosen);
       },
       "  |0F 1|07. |0EBob Roe             |07 Rank: |0ACount     |07 Acres: |0C5000\r\n",
       [](int ANumber, const std::string& AName) {
         return "  |0F " + std::to_string(ANumber) + "|07. |0E" + Padded(AName) +
                "|07 (record missing)\r\n";
       },
       true, "|03Enter number of Player to attack "},
      {"mail",
       [this] {
         Io.Type("\r");
         DoMail(Call(), G.P);
       },
       "  |0F 1|07. |0EBob Roe             |07 Rank: |0ACount\r\n",
       [](int ANumber, const std::string& AName) {
         return "  |0F " + std::to_string(ANumber) + "|07. |0E" + Padded(AName) +
                "|07 (record missing)\r\n";
       },
       true, "|03Send mail to "},
  };
  for (const TListCase& c : cases) {
    SCOPED_TRACE(c.List);
    ASSERT_NO_THROW(c.Show());
    const std::string out = Output();
    EXPECT_TRUE(Contains(out, c.Good)) << out;
    int number = 2;
    for (const std::string& name : Unreadable()) {
      EXPECT_TRUE(Contains(out, c.Missing(number++, name))) << name << "\n" << out;
    }
    EXPECT_EQ(c.ListsNoFile, Contains(out, "Ghost")) << out;
    EXPECT_TRUE(Contains(out, c.After)) << out;
  }
}

}  // namespace
