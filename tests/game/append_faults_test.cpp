// Appends to the shared files and a ruler's own files on a disk that fills up
// or refuses them: the file keeps only whole entries, the error log gets one
// line per file, and the caller reads what did not happen.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "combat/combat_fixture.h"
#include "community/gamble.h"
#include "community/mail.h"
#include "game/call_log.h"
#include "game/game_fixture.h"
#include "platform/fs.h"
#include "platform/fs_faults.h"
#include "rules/names.h"
#include "rules/news.h"

namespace {

// Each file is filled with this entry first, so a failed append must leave exactly these bytes.
const std::string OLD = "an old whole entry\r\n";

// The caller starts with 5000 money and two listed players, and faults are logged to
// data/VRK.ERROR. TearDown clears that path so later tests do not log into this test's directory.
class AppendFaultsTest : public GameTest {
 public:
  // for the table's rows
  using GameTest::Door;
  using GameTest::Draws;
  using GameTest::Io;
  using GameTest::Path;

 protected:
  void TearDown() override {
    SetErrorLogPath("");
    GameTest::TearDown();
  }
  void SetUp() override {
    GameTest::SetUp();
    SetUpCaller();
    G.P.Stats.Money = 5000;
    WriteFile("data/VRK.PLAYERS", "Ann Lee\nBob Roe\n");
    SetErrorLogPath(Path("data/VRK.ERROR"));
  }
  // A missing log gives an empty list, so "no line logged" can be checked as a size of zero.
  std::vector<std::string> ErrorLines() {
    const std::string path = Path("data/VRK.ERROR");
    return FileExists(path) ? SplitLines(ReadFileBytes(path)) : std::vector<std::string>();
  }
};

struct TAppendCase {
  const char* File;  // relative to the test's directory
  std::function<void(AppendFaultsTest&)> Append;
};

// The scripted draws and typed answers play two bets and then leave, so the game appends to
// data/Vrk.Gamble.
void Gamble(AppendFaultsTest& ATest) {
  ATest.Draws.Expect({{4, 1}, {3, 1}, {5, 3}, {4, 0}, {2, 1}});
  ATest.Io.Type("100\r2\r200\r1\r\r");
  DoGambling(ATest.Call(), G.P, G.GambleCount, [] {});
}

TEST_F(AppendFaultsTest, AFullDiskLeavesEachAppendedFileAsItWas) {
  const TAppendCase cases[] = {
      {"data/VRK.NEWS", [](auto& t) { AppendToNews(t.Path("data/"), "battle news"); }},
      {"data/VRK.DEATHS", [](auto& t) { AppendToDeaths(t.Path("data/"), "an obituary"); }},
      {"messages/Bob Roe",
       [](auto& t) { AppendToPlayerFeed(t.Path("messages/"), "Bob Roe", "you were raided"); }},
      {"data/Vrk.Log", [](auto& t) { LogCallStart(t.Door()); }},
      {"data/Vrk.Gamble", Gamble},
      {"data/VRK.ERROR", [](auto&) { LogFault("a fault that is longer than a few bytes"); }},
      {"mail/Bob Roe",
       [](auto& t) {
         t.Io.Type("1\ryhello there, a mail of some length\r\r");
         DoMail(t.Call(), G.P);
       }},
  };
  // The faulty file system fills the disk only at this case's file. The inner block ends the seam
  // before the file is read back, so the check reads the real disk.
  for (const TAppendCase& c : cases) {
    SCOPED_TRACE(c.File);
    WriteFile(c.File, OLD);
    {
      TFaultyFileSystem faulty;
      faulty.FillDiskAt(c.File);
      TScopedFileSystem seam(faulty);
      c.Append(*this);
    }
    EXPECT_EQ(OLD, ReadFileBytes(Path(c.File)));
  }
}

TEST_F(AppendFaultsTest, AMailIsSentOnlyWhenItsMailboxTakesItWhole) {
  WriteFile("mail/Bob Roe", OLD);
  WriteFile("data/Vrk.Mail", OLD);
  {
    TFaultyFileSystem faulty;
    faulty.FillDiskAt("mail/Bob Roe");
    TScopedFileSystem seam(faulty);
    Io.Type("1\ryhello there, a mail of some length\r\r");
    DoMail(Call(), G.P);
  }
  const std::string out = Output();
  EXPECT_NE(std::string::npos,
            out.find("|0CYour mail to |0FBob Roe|0C was not sent: it could not be written. "
                     "The sysop has been told.|07"));
  EXPECT_EQ(std::string::npos, out.find("Mail sent"));
  // A mail that its mailbox refused leaves no trace in data/Vrk.Mail either.
  EXPECT_EQ(OLD, ReadFileBytes(Path("data/Vrk.Mail")));
  ASSERT_EQ(1u, ErrorLines().size());
  EXPECT_NE(std::string::npos, ErrorLines()[0].find("mail/Bob Roe"));
}

// Each of the three rounds fails the same two opens, yet each file gets only one line in the error
// log.
TEST_F(AppendFaultsTest, ARefusedAppendIsLoggedOncePerFile) {
  {
    TFaultyFileSystem faulty;
    faulty.Add({TFsOp::Open, "VRK.NEWS", EACCES, 1, true, false});
    faulty.Add({TFsOp::Open, "Vrk.Log", EACCES, 1, true, false});
    TScopedFileSystem seam(faulty);
    for (int i = 0; i < 3; ++i) {
      EXPECT_FALSE(AppendToNews(Path("data/"), "news"));
      LogCallStart(Door());
      LogCallEnd(Door(), "normally");
    }
  }
  const std::vector<std::string> lines = ErrorLines();
  ASSERT_EQ(2u, lines.size());
  EXPECT_NE(std::string::npos, lines[0].find("VRK.NEWS: Permission denied"));
  EXPECT_NE(std::string::npos, lines[1].find("Vrk.Log: Permission denied"));
}

using DeedTest = CombatTest;

// The news and the deaths file share one screen line, while a refused feed names the ruler who
// will not read of it.
TEST_F(DeedTest, TheCallerReadsThatTheNewsOfTheirDeedWasNotWritten) {
  struct TCase {
    const char* Refused;
    const char* Screen;
  };
  const TCase cases[] = {
      {"VRK.NEWS", "|0CThe news of this could not be written.|07\r\n"},
      {"VRK.DEATHS", "|0CThe news of this could not be written.|07\r\n"},
      {"messages/Bob Roe",
       "|0CNo message could be left for |0FBob Roe|0C: they will not read of it.|07\r\n"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Refused);
    TRaidContext context = Context();
    context.News("news");
    context.Deaths("obituary");
    context.Feed("feed");
    // A new faulty file system for each case means that only that case's file is refused.
    TFaultyFileSystem faulty;
    faulty.Add({TFsOp::Open, c.Refused, EACCES, 1, true, false});
    TScopedFileSystem seam(faulty);
    WriteCombatLines(Call(), context);
    EXPECT_EQ(c.Screen, Output());
  }
}

}  // namespace
