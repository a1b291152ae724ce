// The screen files shipped in data/screens.
#include "ui/screen_files.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

#include "doorkit/ansi.h"
#include "doorkit/stringutils.h"
#include "game_fixture.h"
#include "platform/files.h"

namespace {

const std::string SCREENS = std::string(VARKAND_SOURCE_DIR) + "/data/screens/";

// Every file in the screens directory; the names the game asks for must be
// among them.
std::vector<std::string> ShippedScreens() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(SCREENS)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  std::vector<std::string> wanted = {"Vrk.Intro.80", "Vrk.Menu1", "Vrk.Help"};
  for (char page = '1'; page <= '9'; ++page) wanted.push_back(std::string("Vrk.Help.") + page);
  for (const auto& name : wanted) {
    EXPECT_TRUE(std::binary_search(names.begin(), names.end(), name)) << name;
  }
  return names;
}

class ShownScreensTest : public GameTest {
 protected:
  // The lines as they reach the caller's screen: shown the way the game
  // shows them, without the escape sequences of the colour codes.
  std::vector<std::string> ScreenLines(const std::string& AName) {
    Door().DoorSession.PipeWrite = true;
    Session.Config().AssignKey("PATH.6", SCREENS);
    DisplayVrkFile(Call(), AName, false);
    const std::string text = StripAnsiSequences(Output());
    std::vector<std::string> lines;
    for (size_t from = 0;;) {
      const size_t end = text.find("\r\n", from);
      lines.push_back(text.substr(from, end == std::string::npos ? end : end - from));
      if (end == std::string::npos) return lines;
      from = end + 2;
    }
  }
};

TEST(ScreenFilesTest, PlainAscii) {
  for (const auto& name : ShippedScreens()) {
    const std::string text = ReadFileBytes(SCREENS + name);
    EXPECT_FALSE(text.empty()) << name;
    for (unsigned char c : text) {
      EXPECT_TRUE(c == '\n' || (c >= 32 && c <= 126)) << name << " byte " << int(c);
    }
  }
}

// 79 columns, not 80: a line that fills the last column makes many
// terminals wrap at once, and the line break after it then leaves an empty
// row, so the screen no longer looks as drawn and a page runs long.
TEST_F(ShownScreensTest, EveryLineFitsIn79Columns) {
  for (const auto& name : ShippedScreens()) {
    for (const auto& line : ScreenLines(name)) {
      EXPECT_LE(line.size(), 79u) << name << ": " << line;
    }
  }
}

// Key entries ("[C]", "[1]") stand in the same columns on every row, and in
// the instructions a line that carries on a description starts where a word
// of the line above starts.
TEST_F(ShownScreensTest, ColumnsLineUp) {
  for (const auto& name : ShippedScreens()) {
    std::vector<size_t> keyColumns;
    std::vector<std::string> lines = ScreenLines(name);
    for (size_t i = 0; i < lines.size(); ++i) {
      const std::string& line = lines[i];
      std::vector<size_t> columns;
      for (size_t p = line.find('['); p != std::string::npos; p = line.find('[', p + 1)) {
        if (p + 2 < line.size() && line[p + 2] == ']') columns.push_back(p);
      }
      for (size_t k = 0; k < columns.size(); ++k) {
        if (k == keyColumns.size()) keyColumns.push_back(columns[k]);
        EXPECT_EQ(keyColumns[k], columns[k]) << name << ": " << line;
      }
      if (!name.starts_with("Vrk.Help") || i == 0) continue;
      const std::string& above = lines[i - 1];
      const size_t indent = line.find_first_not_of(' ');
      if (indent == std::string::npos || indent < 4 ||
          above.find_first_not_of(' ') == std::string::npos)
        continue;
      EXPECT_TRUE(indent < above.size() && above[indent] != ' ' && above[indent - 1] == ' ')
          << name << ": " << line;
    }
  }
}

// Menu entries are written "[|0Fk|0B]": the keys listed must be those the
// main menu answers.
TEST(ScreenFilesTest, MenuListsExactlyTheCommandKeys) {
  const std::string menu = ReadFileBytes(SCREENS + "Vrk.Menu1");
  std::multiset<char> keys;
  for (size_t p = menu.find("[|0F"); p != std::string::npos; p = menu.find("[|0F", p + 1)) {
    keys.insert(menu[p + 4]);
  }
  const std::string expected = "!?ACEFGHILOQSTYZ";
  EXPECT_EQ(std::multiset<char>(expected.begin(), expected.end()), keys);
}

}  // namespace
