// A missing screen file: the caller sees its name, the sysop where it was
// looked for.
#include "doorkit/crt.h"
#include "platform/files.h"
#include "support/feature_fixture.h"
#include "support/file_text.h"
#include "ui/screen_files.h"

namespace {

class MissingScreenTest : public FeatureTest {
 protected:
  void SetUp() override {
    FeatureTest::SetUp();
    Door().Local.CaptureInto(&Local);
    SetErrorLogPath(Path("VRK.ERROR"));
    Door().DoorDropInfo.Node = 4;
  }
  void TearDown() override {
    SetErrorLogPath("");
    Door().Local.CaptureInto(nullptr);
    FeatureTest::TearDown();
  }
  std::string Local;
};

TEST_F(MissingScreenTest, CallerSeesTheNameSysopTheDirectoryOncePerScreen) {
  Door().StdIO = false;  // socket mode: the local console is the sysop's
  DisplayVrkFile(Call(), "Vrk.Intro.80", false);
  DisplayVrkFile(Call(), "Vrk.Intro.80", false);
  DisplayVrkFilePaged(Call(), "Vrk.Help.3", 22);
  EXPECT_EQ(
      "|0C[missing file: Vrk.Intro.80]|07\r\n|0C[missing file: Vrk.Intro.80]|07\r\n"
      "|0C[missing file: Vrk.Help.3]|07\r\n",
      Output());
  const std::string where = " not found in " + Path("screens/");
  const std::string intro =
      "screen Vrk.Intro.80" + where + " (nor Vrk.Intro.80.ans); that directory does not exist";
  const std::string help =
      "screen Vrk.Help.3" + where + " (nor Vrk.Help.3.ans); that directory does not exist";
  EXPECT_EQ("  node 4: " + intro + "\r\n  node 4: " + help + "\r\n", Local);
  const auto logged = FileLines(Path("VRK.ERROR"));
  ASSERT_EQ(2u, logged.size());
  EXPECT_EQ(" node 4 error: " + intro + "\r", logged[0].substr(19));
  EXPECT_EQ(" node 4 error: " + help + "\r", logged[1].substr(19));

  // In console mode the local console is the caller's screen: the error log
  // alone gets the detail. A directory that exists is not called missing.
  Door().StdIO = true;
  Local.clear();
  WriteFile("screens/Vrk.Help", "contents");
  DisplayVrkFile(Call(), "Vrk.Menu1", false);
  EXPECT_EQ("|0C[missing file: Vrk.Menu1]|07\r\n", Output());
  EXPECT_EQ("", Local);
  EXPECT_EQ(" node 4 error: screen Vrk.Menu1" + where + " (nor Vrk.Menu1.ans)\r",
            FileLines(Path("VRK.ERROR")).back().substr(19));
}

}  // namespace
