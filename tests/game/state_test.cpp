#include "game/state.h"

#include <functional>

#include "game/menu.h"
#include "game_fixture.h"
#include "platform/files.h"
#include "rules/names.h"
#include "support/records.h"

namespace {

const std::string kNoMore =
    "\r\n|0CYour varkand is no more: its record has been removed from the game.|07\r\n";
const std::string kUnreadable = "|0CYour varkand's record could not be read and was left as it is;";

// A caller who, each time the visit waits for a key, lets somebody else
// change things first and then types the next keys of the script.
class TMeddledCaller : public TTestTransport {
 public:
  struct TStep {
    std::function<void()> Meanwhile;
    std::string Keys;
  };
  std::vector<TStep> Steps;

  void WaitForInput(int64_t ms) override {
    if (Input.empty() && !Steps.empty()) {
      TStep step = Steps.front();
      Steps.erase(Steps.begin());
      if (step.Meanwhile) step.Meanwhile();
      Type(step.Keys);
    }
    TTestTransport::WaitForInput(ms);
  }
};

class VisitRecordTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    SetErrorLogPath(Path("logs/VRK.ERROR"));
    Door().SetTransport(&Caller);
    SetUpCaller();
  }
  void TearDown() override {
    Door().SetTransport(&Io);
    SetErrorLogPath("");
    GameTest::TearDown();
  }
  std::string CallerFile() { return PlayerFileName(Path("players/"), "Ann Lee"); }
  TVarkandPlayer OnFile() {
    TVarkandPlayer p;
    EXPECT_TRUE(ReadRecord(Path("players/"), "Ann Lee", p));
    return p;
  }
  // What another process (a battle, the sysop's editor) does to the file.
  void EditFile(const std::function<void(TVarkandStats&)>& AChange) {
    TVarkandPlayer p = OnFile();
    AChange(p.Stats);
    SavePlayer(Path("players/"), p);
  }
  std::string ErrorLog() {
    return FileExists(Path("logs/VRK.ERROR")) ? ReadFileBytes(Path("logs/VRK.ERROR")) : "";
  }
  // One main-menu command, with AMeanwhile done while the caller chooses.
  std::string Command(const std::function<void()>& AMeanwhile, const std::string& AKeys) {
    Caller.Steps = {{AMeanwhile, AKeys}};
    DispatchOnce(Call());
    return Caller.TakeOutput();
  }

  TMeddledCaller Caller;
};

TEST_F(VisitRecordTest, ACommandSeesWhatOthersWroteAndKeepsItsOwnChanges) {
  G.P.Stats.Bushels += 5;  // not saved yet
  const std::string out = Command(
      [this] {
        EditFile([](TVarkandStats& s) {
          s.Money = 123456;
          s.Soldiers = 77;
        });
      },
      "y");
  EXPECT_TRUE(Contains(out, "Money:    |0F123456 gold")) << out;
  EXPECT_TRUE(Contains(out, "Soldiers: |0F77")) << out;
  EXPECT_EQ(10005, G.P.Stats.Bushels);

  Command(nullptr, "T40\r");
  const TVarkandPlayer saved = OnFile();
  EXPECT_EQ(123456, saved.Stats.Money);
  EXPECT_EQ(10005, saved.Stats.Bushels);
  EXPECT_EQ(40, saved.Stats.TaxRate);
}

// Whenever the visit finds the file gone, it says so once, ends, and never
// writes the file again.
TEST_F(VisitRecordTest, AVanishedRecordEndsTheVisitAndStaysGone) {
  struct {
    const char* keys;  // the command the caller gives once the file is gone
    bool deletedWhileChoosing;
  } cases[] = {{"y", true}, {"Qy", true}, {"T40\r", false}, {"Sy", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    SetUpCaller();
    G.Vanished = G.Quitting = false;
    Caller.Input.clear();  // what the caller typed after the notice
    const auto deleteFile = [this] { DeleteFile(CallerFile()); };
    Caller.Steps = {{deleteFile, c.keys}};
    if (!c.deletedWhileChoosing) {
      Caller.Steps = {{nullptr, std::string(1, c.keys[0])}, {deleteFile, c.keys + 1}};
    }
    DispatchOnce(Call());
    const std::string out = Caller.TakeOutput();
    EXPECT_EQ(1u, CountOf(out, kNoMore)) << out;
    EXPECT_TRUE(G.Quitting);
    EXPECT_FALSE(SavePlayerNow(Call()));
    EXPECT_FALSE(RefreshPlayerNow(Call()));
    EXPECT_EQ("", Caller.TakeOutput());
    EXPECT_FALSE(FileExists(CallerFile()));
  }
}

TEST_F(VisitRecordTest, AnUnreadableFileIsLoggedAndNeverWrittenOver) {
  for (const std::string& broken : {std::string(), std::string("Mar 01\nMar 02\n 9:00AM\n1 2 3\n"),
                                    std::string("Mar 01\nMar 02\n")}) {
    SetUpCaller();
    const std::string out = Command([&] { WriteFile("players/ANN LEE", broken); }, "T40\r");
    EXPECT_EQ(2u, CountOf(out, kUnreadable)) << out;  // at the refresh and at the save
    EXPECT_FALSE(G.Quitting);
    EXPECT_EQ(40, G.P.Stats.TaxRate);  // the visit goes on with what it holds
    EXPECT_EQ(broken, ReadFileBytes(CallerFile()));
    EXPECT_TRUE(Contains(ErrorLog(), CallerFile() + ": not a player file")) << ErrorLog();
  }
}

// A realm started anew replaces the record whole, even when another
// process wrote to it while the caller decided.
TEST_F(VisitRecordTest, SuicideReplacesTheRecordWhole) {
  G.P.Stats.Acres = 99999;
  SavePlayerNow(Call());
  Caller.Steps = {{nullptr, "S"},
                  {[this] { EditFile([](TVarkandStats& s) { s.Money += 1000; }); }, "y"}};
  DispatchOnce(Call());
  TVarkandPlayer fresh;
  InitNewPlayer(fresh);
  EXPECT_EQ(BuildStatsLine(fresh.Stats), BuildStatsLine(OnFile().Stats));
  EXPECT_FALSE(G.Rebuilt);
}

}  // namespace
