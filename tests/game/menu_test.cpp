/*
 * Drives one main-menu command per DispatchOnce call from typed keys, then checks the screen text,
 * the visit state in G and the caller's saved file. Each test starts from a freshly founded realm
 * for Ann Lee saved under players/ANN LEE. Its saved figures are the baseline: a command that
 * saves changes them, and one that does not leaves the founding values.
 */
#include "game/menu.h"

#include "game_fixture.h"
#include "platform/files.h"
#include "platform/fs_faults.h"
#include "support/records.h"

namespace {

// The stats line a freshly founded realm is saved with; suicide must write exactly this line.
const std::string NEW_REALM_STATS =
    "0 5000 1000 10000 5000 20 0 0 0 0 0 2 0 0 15 0 0 0 4 8 0 30 20 0 10 0 0 0 0 0 5 3 1 0 0 0 0";

class MenuTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    SetUpCaller();
  }
  // The file name is the caller's name in capitals.
  std::string CallerFile() { return Path("players/ANN LEE"); }
  std::vector<std::string> CallerFileLines() { return SplitLines(ReadFileBytes(CallerFile())); }
  TVarkandStats SavedStats() { return StatsOfFile(ReadFileBytes(CallerFile())); }
};

TEST_F(MenuTest, QuitQuestion) {
  struct {
    std::string keys;
    bool quits;
  } cases[] = {{"q\r", true}, {"Q\r", true}, {"qy", true}, {"qn", false}, {"Qx", true}};
  for (const auto& c : cases) {
    // Each case needs a fresh realm, since a quit raises the play counters and saves them.
    SetUpCaller();
    Io.Type(c.keys);
    DispatchOnce(Call());
    std::string out = Output();
    EXPECT_TRUE(Contains(out, "|0EReally quit Varkand? |0C(|0AY|0C/|0An|0C)|07: ")) << c.keys;
    EXPECT_EQ(c.quits, G.Quitting) << c.keys;
    EXPECT_EQ(c.quits, Contains(out, "|0AFarewell, Baron Ann Lee!|07\r\n")) << c.keys;
    EXPECT_EQ(!c.quits, Contains(out, "|0ABack to the throne.|07\r\n")) << c.keys;
    // Quitting counts the play and adds one to consecutive plays; staying leaves both as loaded.
    EXPECT_EQ(c.quits ? 1 : 0, G.P.Stats.PlaysToday) << c.keys;
    EXPECT_EQ(c.quits ? 2 : 1, G.P.Stats.ConsecutivePlays) << c.keys;
    EXPECT_EQ(c.quits ? 1 : 0, SavedStats().PlaysToday) << c.keys;
    // Reset by hand because SetUpCaller reloads G.P and G.Base but leaves G.Quitting as it was.
    G.Quitting = false;
  }
}

TEST_F(MenuTest, QuitSavesCountersAndDates) {
  G.P.Stats.PlaysToday = 6;
  Io.Type("q\r");
  DispatchOnce(Call());
  auto lines = CallerFileLines();
  // Four lines: the first-play line, the last-play line, the time and the stats line.
  ASSERT_EQ(4u, lines.size());
  EXPECT_EQ("Mar 01", lines[0]);
  EXPECT_EQ("Mar 14 73", lines[1]);
  EXPECT_EQ(" 3:09PM", lines[2]);
  const TVarkandStats saved = SavedStats();
  // The 6 set above becomes 7, because the quit counts this play before saving.
  EXPECT_EQ(7, saved.PlaysToday);
  EXPECT_EQ(2, saved.ConsecutivePlays);
}

TEST_F(MenuTest, SuicideDefaultsToKeepingTheRealm) {
  G.P.Stats.Acres = 99999;
  Io.Type("s\r");
  DispatchOnce(Call());
  EXPECT_TRUE(Contains(Output(),
                       "|0CAre you sure you wish to commit suicide? |0C(|0Ay|0C/|0AN|0C)|07: "
                       "\r\r\n|0AWise choice, my liege.|07\r\n"));
  EXPECT_EQ(99999, G.P.Stats.Acres);
  // The file still holds the founding 5000 acres, so the 99999 in memory was never written.
  EXPECT_EQ(5000, SavedStats().Acres);  // nothing saved
}

TEST_F(MenuTest, SuicideFoundsANewRealm) {
  G.P.Stats.Acres = 99999;
  G.P.Stats.Rank = 3;
  G.P.Name = "ann lee";
  Door().DoorDropInfo.Alias = "Ann Lee";
  // The y comes without Enter: the answer is taken from a single key.
  Io.Type("Sy");
  DispatchOnce(Call());
  EXPECT_TRUE(Contains(Output(), "|0CYour varkand falls. You start anew as a pauper.\r\n"));
  // The new realm takes the alias's spelling, not the lowercased name held before.
  EXPECT_EQ("Ann Lee", G.P.Name);
  auto lines = CallerFileLines();
  ASSERT_EQ(4u, lines.size());
  EXPECT_EQ("Mar 14", lines[0]);
  EXPECT_EQ("Mar 14 73", lines[1]);
  EXPECT_EQ(NEW_REALM_STATS, lines[3]);
}

TEST_F(MenuTest, TaxRate) {
  // Enter keeps the shown default of 15 and still counts as a save; a rate over 100, or a
  // twenty-digit number, leaves the rate unchanged and unsaved.
  struct {
    std::string typed;
    int64_t rate;
    bool saved;
    std::string line;
  } cases[] = {
      {"150\r", 15, false, "|0CInvalid rate. No change.|07\r\n"},
      {"\r", 15, true, "|0ATax rate is now |0F15%|07\r\n"},
      {"40\r", 40, true, "|0ATax rate is now |0F40%|07\r\n"},
      {"0\r", 0, true, "|0ATax rate is now |0F0%|07\r\n"},
      {"100\r", 100, true, "|0ATax rate is now |0F100%|07\r\n"},
      {"-5\r", 5, true, "|0ATax rate is now |0F5%|07\r\n"},  // only digits can be typed
      {"99999999999999999999\r", 15, false, "|0CInvalid rate. No change.|07\r\n"},
  };
  for (const auto& c : cases) {
    SetUpCaller();
    Io.Type("t" + c.typed);
    DispatchOnce(Call());
    std::string out = Output();
    EXPECT_TRUE(Contains(out, "|07Your current Tax Rate is |0E15|07 percent.\r\n")) << c.typed;
    EXPECT_TRUE(Contains(out, "|0ANew tax rate (0-100): |07[|0F15|07]: ")) << c.typed;
    EXPECT_TRUE(Contains(out, c.line)) << c.typed;
    EXPECT_EQ(c.rate, G.P.Stats.TaxRate) << c.typed;
    // An unsaved case must leave the file at the founding rate of 15.
    EXPECT_EQ(c.saved ? c.rate : 15, SavedStats().TaxRate) << c.typed;
  }
}

TEST_F(MenuTest, ATaxRateIsConfirmedOnlyOnceItIsSaved) {
  TFaultyFileSystem disk;
  // Makes a write under players/ fail with ENOSPC, as if the disk were full.
  disk.Add({TFsOp::Write, "players/", ENOSPC, 1, true});
  const TScopedFileSystem full(disk);
  Io.Type("t42\r");
  // The failed save surfaces as an exception, and the confirmation must not have been printed
  // before it.
  EXPECT_THROW(DispatchOnce(Call()), std::exception);
  EXPECT_FALSE(Contains(Output(), "Tax rate is now")) << Output();
  EXPECT_EQ(15, SavedStats().TaxRate);
}

// Wall access of 0 or -1 and a maintenance level of 0 are refused. Keys echo in capitals, while
// Enter and a line feed echo as typed and just end the line.
TEST_F(MenuTest, KeysWithoutACommandYetAndAccessChecks) {
  struct {
    std::string key;
    int64_t wall, maint;
    std::string out;
  } cases[] = {
      {"e", 0, 0, "E\r\n|07(Wall access denied)|07\r\n"},
      {"E", -1, 0, "E\r\n|07(Wall access denied)|07\r\n"},
      {"z", 0, 0, "Z\r\n|07(Maint access denied)|07\r\n"},
      {"Z", 0, 1,
       "Z\r\n\r\n|0ESysop Maintenance is coming soon.|07\r\n"
       "|07This feature isn't available in this version of the port.|07\r\n"},
      {"x", 0, 0, "X\r\n|0CUnknown command. Press ? for the menu.|07\r\n"},
      {"7", 0, 0, "7\r\n|0CUnknown command. Press ? for the menu.|07\r\n"},
      {"\x1b", 0, 0, "\x1b\r\n|0CUnknown command. Press ? for the menu.|07\r\n"},
      {"\r", 0, 0, "\r\r\n"},
      {"\n", 0, 0, "\n\r\n"},
  };
  for (const auto& c : cases) {
    G.P.Stats.WallAccess = c.wall;
    G.P.Stats.MaintLevel = c.maint;
    Io.Type(c.key);
    DispatchOnce(Call());
    EXPECT_EQ("|0AYour command (? for menu): |0F" + c.out, Output()) << c.key;
  }
  // None of these keys may start a quit.
  EXPECT_FALSE(G.Quitting);
}

TEST_F(MenuTest, StatusAndMenuKeys) {
  Io.Type("y");
  DispatchOnce(Call());
  EXPECT_TRUE(Contains(Output(), "Y\r\n\r\n|0E--------- Your Current Status ---------|07"));
  Io.Type("?");
  DispatchOnce(Call());
  // With no Vrk.Menu1 under the test directory, the menu shows a missing-file line in its place.
  EXPECT_TRUE(Contains(Output(), "?\r\n\r\n|0C[missing file: Vrk.Menu1]|07"));
}

}  // namespace
