// The screen files shipped in data/screens.
#include <set>
#include <string>

#include "doorkit/stringutils.h"
#include "game_fixture.h"
#include "platform/files.h"

namespace {

const std::string SCREENS = std::string(VARKAND_SOURCE_DIR) + "/data/screens/";

std::vector<std::string> ShippedScreens() {
  std::vector<std::string> names = {"Vrk.Intro.80", "Vrk.Menu1", "Vrk.Help"};
  for (char page = '1'; page <= '9'; ++page) names.push_back(std::string("Vrk.Help.") + page);
  return names;
}

TEST(ScreenFilesTest, PlainAsciiWithin79Columns) {
  for (const auto& name : ShippedScreens()) {
    const std::string text = ReadFileBytes(SCREENS + name);
    EXPECT_FALSE(text.empty()) << name;
    for (unsigned char c : text) {
      EXPECT_TRUE(c == '\n' || (c >= 32 && c <= 126)) << name << " byte " << int(c);
    }
    for (const auto& line : SplitLines(text)) {
      EXPECT_LE(StripPipeCodes(line).size(), 79u) << name << ": " << line;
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
