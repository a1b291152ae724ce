// Screen files: the .ans form first, a missing file named to the caller,
// long files a page at a time.
#include "ui/screen_files.h"

#include "doorkit/door.h"
#include "support/call_fixture.h"

namespace {

// The pager's More prompt, matched byte for byte because PipeWrite is off and pipe codes pass
// through untranslated.
const std::string MORE_PROMPT =
    "|0E-- More -- |07(|0EQ|07=|0Equit|07, any other key=continue|07)|0E: ";
const std::string ERASE = "\r" + std::string(60, ' ') + "\r";

class ScreenDisplayTest : public CallTest {
 protected:
  void SetUp() override {
    CallTest::SetUp();
    Door().DoorSession.PipeWrite = false;
    Session.Config().AssignKey("PATH.6", Path("screens"));
  }
  // File text of ACount numbered lines with bare LF endings, as a screen file holds them.
  std::string Lines(int ACount) {
    std::string text;
    for (int i = 1; i <= ACount; ++i) text += "line " + std::to_string(i) + "\n";
    return text;
  }
  // The same lines as the caller gets them, each LF sent as CR LF.
  std::string Shown(int AFrom, int ATo) {
    std::string text;
    for (int i = AFrom; i <= ATo; ++i) text += "line " + std::to_string(i) + "\r\n";
    return text;
  }
};

TEST_F(ScreenDisplayTest, DisplayPrefersAnsAndReportsMissingFiles) {
  WriteFile("screens/Vrk.Help", "plain\n");
  WriteFile("screens/Vrk.Help.ans", "|0Eansi\nsecond\n");
  DisplayVrkFile(Call(), "Vrk.Help", false);
  // The .ans file wins over the plain one, and the last line's ending is not sent.
  EXPECT_EQ("|0Eansi\r\nsecond", Output());
  Io.Type("k");
  DisplayVrkFile(Call(), "Vrk.Nothing", true);
  EXPECT_EQ("|0C[missing file: Vrk.Nothing]|07\r\n|0E(|0FPress any key|0E)|07 \r\n", Output());
  // The missing-file message does not skip the pause: the typed key is read by the Press any key
  // prompt.
  EXPECT_TRUE(Io.Input.empty());
}

TEST_F(ScreenDisplayTest, PagedDisplay) {
  WriteFile("screens/p22", Lines(22));
  DisplayVrkFilePaged(Call(), "p22", 22);
  EXPECT_EQ(Shown(1, 22), Output());

  WriteFile("screens/p23", Lines(23));
  Io.Type(" ");
  DisplayVrkFilePaged(Call(), "p23", 22);
  EXPECT_EQ(Shown(1, 22) + MORE_PROMPT + ERASE + Shown(23, 23), Output());

  Io.Type("q");
  DisplayVrkFilePaged(Call(), "p23", 22);
  EXPECT_EQ(Shown(1, 22) + MORE_PROMPT + ERASE, Output());

  WriteFile("screens/p9", Lines(9));
  Io.Type("xy");
  DisplayVrkFilePaged(Call(), "p9", 2);
  EXPECT_EQ(Shown(1, 4) + MORE_PROMPT + ERASE + Shown(5, 8) + MORE_PROMPT + ERASE + Shown(9, 9),
            Output());

  DisplayVrkFilePaged(Call(), "nothing", 22);
  EXPECT_EQ("|0C[missing file: nothing]|07\r\n", Output());
}

}  // namespace
