/*
 * Checks the game's text screens by rendering them into the captured output. The screens covered
 * are status, rank titles, the paged rulers list, centred text, the about screen, the main menu,
 * help pages and the honor roll. Expected strings keep the pipe colour codes as written, so a
 * change of spacing or colour both fail. Records are written straight to players/ and data/ files
 * first, and each screen function then reads them.
 */
#include "game/screens.h"

#include "combat/league_march.h"
#include "doorkit/stringutils.h"
#include "game_fixture.h"
#include "league/board_list.h"
#include "platform/files.h"
#include "ui/render.h"

namespace {

class ScreensTest : public GameTest {
 protected:
  // Saves a founded realm with the given name, rank, acres and years, so list screens have records
  // to read.
  void SavePlayerAs(const std::string& AName, int64_t ARank, int64_t AAcres, int64_t AYears) {
    TVarkandPlayer p;
    InitNewPlayer(p);
    p.Name = AName;
    p.Stats.Rank = ARank;
    p.Stats.Acres = AAcres;
    p.Stats.YearsPlayed = AYears;
    SavePlayer(Path("players/"), p);
  }
};

TEST_F(ScreensTest, StatusOfANewRealm) {
  SetUpCaller();
  DoStatus(Call());
  EXPECT_EQ(
      "\r\n"
      "|0E--------- Your Current Status ---------|07\r\n"
      "  |07Name:     |0FAnn Lee\r\n"
      "  |07Rank:     |0FBaron\r\n"
      "  |07Acres:    |0F5000\r\n"
      "  |07Serfs:    |0F1000\r\n"
      "  |07Bushels:  |0F10000\r\n"
      "  |07Money:    |0F5000 gold\r\n"
      "  |07Soldiers: |0F20\r\n"
      "  |07Nobles:   |0F2\r\n"
      "  |07Diplomats:|0F0    |07Spies: |0F0\r\n"
      "\r\n"
      "  |07Tax Rate: |0F15%\r\n"
      "  |07Years Played: |0F0\r\n"
      "  |07Fights: |0F0 won / 0 lost\r\n"
      "  |07Markets: |0F0  |07Mills: |0F0  |07Foundries: |0F0  |07Shipyards: |0F0\r\n"
      "\r\n",
      Output());
}

TEST_F(ScreensTest, RankTitleFallsBackOutsideTheTable) {
  SetUpCaller();
  struct {
    int64_t rank;
    std::string title;
  } cases[] = {{0, "Baron"},      {3, "Prince"},     {15, ""},
               {16, "(rank 16)"}, {-1, "(rank -1)"}, {20, "(rank 20)"}};
  for (const auto& c : cases) {
    G.P.Stats.Rank = c.rank;
    EXPECT_EQ(c.title, RankTitle(Session.Config(), c.rank));
    DoStatus(Call());
    EXPECT_TRUE(Contains(Output(), "  |07Rank:     |0F" + c.title + "\r\n")) << c.rank;
  }
}

// An army away on another board shows below the figures until it is home.
TEST_F(ScreensTest, StatusShowsEachArmyAway) {
  SetUpCaller();
  // A board list naming Hub Keep, so the march line can name its target's board.
  WriteFile("data/league/boards", BoardListText({0, 1, {{1, false, "Hub Keep"}}}));
  // A march of 320 soldiers on Bob; its line must follow the last figure line of the status
  // screen.
  const TMarch march = NewMarch(2, G.P, 1, "Bob", 320);
  WriteFile("data/league/marches/" + march.Id, MarchFileText(march));
  DoStatus(Call());
  EXPECT_TRUE(Contains(Output(),
                       "|0F0\r\n"
                       "  |0B320 soldiers are marching on Bob of Hub Keep|07\r\n"
                       "\r\n"));
}

TEST_F(ScreensTest, RulersListSkipsMissingFilesAndPadsColumns) {
  // Ghost has no file and the empty line names no one, so both are skipped. Files saved under
  // another letter case are still found, and the list prints the roster's spelling.
  WriteFile("data/VRK.PLAYERS", "Ann Lee\nGhost\n\nA Very Long Ruler Name Indeed\nbob\n");
  SavePlayerAs("ann lee", 1, 5200, 3);
  SavePlayerAs("A Very Long Ruler Name Indeed", 2, 123456789, 40);
  SavePlayerAs("BOB", -1, 7, 0);
  DoListRulers(Call());
  // Name, rank title and acres are padded to 20, 10 and 8 characters, each followed by one space;
  // a longer value is kept whole, as the long name and 123456789 show.
  EXPECT_EQ(
      "\r\n|0E--- Varkand Rulers ---|07\r\n"
      "  |0FAnn Lee              |07Rank: |0ECount      |07Acres: |0A5200     |07Yrs: |0A3\r\n"
      "  |0FA Very Long Ruler Name Indeed |07Rank: |0EDuke       |07Acres: |0A123456789 "
      "|07Yrs: |0A40\r\n"
      "  |0Fbob                  |07Rank: |0E(rank -1)  |07Acres: |0A7        |07Yrs: |0A0\r\n"
      "\r\n",
      Output());
}

TEST_F(ScreensTest, RulersListWithoutPlayers) {
  DoListRulers(Call());
  // An absent roster and an empty one show the same placeholder.
  EXPECT_EQ("\r\n|0E--- Varkand Rulers ---|07\r\n|07(no players yet)|07\r\n", Output());
  WriteFile("data/VRK.PLAYERS", "");
  DoListRulers(Call());
  EXPECT_EQ("\r\n|0E--- Varkand Rulers ---|07\r\n|07(no players yet)|07\r\n", Output());
}

// The blank line, the heading and 20 rulers fill a page; Q leaves the rest
// unshown and the list still ends with its empty line.
TEST_F(ScreensTest, RulersListPagesAndQStopsIt) {
  std::string roster;
  for (int i = 1; i <= 40; ++i) {
    roster += "Ruler " + std::to_string(i) + "\n";
    SavePlayerAs("Ruler " + std::to_string(i), 0, 5000, 0);
  }
  WriteFile("data/VRK.PLAYERS", roster);
  const std::string more = "|0E-- More -- ";
  // The space answers the one More prompt, so the rest of the list follows.
  Io.Type(" ");
  DoListRulers(Call());
  std::string out = Output();
  // With 40 rulers there is a single pause, between ruler 20 and ruler 21.
  EXPECT_EQ(1u, CountOf(out, more));
  EXPECT_LT(out.find("|0FRuler 20 "), out.find(more));
  EXPECT_GT(out.find("|0FRuler 21 "), out.find(more));
  EXPECT_TRUE(
      out.ends_with("|0FRuler 40             |07Rank: |0EBaron      |07Acres: |0A5000     "
                    "|07Yrs: |0A0\r\n\r\n"));

  Io.Type("q");
  DoListRulers(Call());
  out = Output();
  EXPECT_FALSE(Contains(out, "Ruler 21 "));
  // After Q, a return, 60 spaces and another return wipe the prompt, then the list's closing line
  // break follows.
  EXPECT_TRUE(out.ends_with(more + "|07(|0EQ|07=|0Equit|07, any other key=continue|07)|0E: \r" +
                            std::string(60, ' ') + "\r\r\n"));
}

TEST_F(ScreensTest, CenterText) {
  // Padding is (width - length) / 2 rounded down: 10 characters in 78 get 34 spaces, and 11 get
  // 33.
  EXPECT_EQ(std::string(34, ' ') + "0123456789", CenterText("0123456789", 78));
  EXPECT_EQ(std::string(33, ' ') + "0123456789A", CenterText("0123456789A", 78));
  std::string wide(80, 'x');
  // Text as wide as the width or wider, and zero or negative widths, come back unpadded.
  EXPECT_EQ(wide, CenterText(wide, 78));
  EXPECT_EQ(std::string(78, 'y'), CenterText(std::string(78, 'y'), 78));
  EXPECT_EQ("", CenterText("", 0));
  EXPECT_EQ("abc", CenterText("abc", -5));
}

TEST_F(ScreensTest, AboutScreenLinesAreCentredAndFitTheWidth) {
  Io.Type("x");
  DoShowAbout(Call());
  std::string out = Output();
  // Each about line is centred in 78 columns and, stripped of pipe codes, fits in them.
  EXPECT_TRUE(Contains(out, "|0A" + CenterText("Port v0.13.0  (2026-04-27)", 78) + "\r\n"));
  EXPECT_TRUE(Contains(out, "Linux"));
  EXPECT_TRUE(Contains(out, "(|0FPress any key|0E)"));
  for (const auto& line : SplitLines(out)) EXPECT_LE(StripPipeCodes(line).size(), 78u) << line;
}

TEST_F(ScreensTest, MenuShowsTheScreenFileOrTheMissingLineAndTheCommands) {
  DoShowMenu(Call());
  const std::string out = Output();
  // With no screen file, the menu opens with the missing-file line and then a built-in command
  // list ending with Q.
  EXPECT_EQ(0u, out.find("\r\n|0C[missing file: Vrk.Menu1]|07\r\n|0BCommands:|07 C new year,"));
  for (const char* key : {" Y ", " L ", " H ", " F ", " O ", " E ", " ! ", " G ", " T ", " I ",
                          " A ", " S ", " Z ", " ? ", " Q "}) {
    EXPECT_TRUE(Contains(out, key)) << key;
  }
  EXPECT_EQ("Q quit\r\n\r\n", out.substr(out.size() - 10));
  // Once screens/Vrk.Menu1 exists, its lines are shown with CR LF endings and the built-in list is
  // left out.
  WriteFile("screens/Vrk.Menu1", "menu one\nline two\n");
  DoShowMenu(Call());
  EXPECT_EQ("\r\nmenu one\r\nline two\r\n", Output());
}

TEST_F(ScreensTest, HelpPagesAndKeys) {
  WriteFile("screens/Vrk.Help", "contents");
  WriteFile("screens/Vrk.Help.5", "plain five");
  WriteFile("screens/Vrk.Help.5.ans", "ansi five");
  // Page 5 with Enter shows the .ans file instead of the plain one. A bare Enter shows nothing, 0
  // gets the range hint, L and ? both redisplay the contents, and q leaves.
  Io.Type("5\r0l?q");
  DoShowHelp(Call());
  const std::string prompt = "\r\n|0EHelp |07(|0C?|07=menu, |0CQ|07=back): |0F";
  EXPECT_EQ("contents" + prompt + "5\r\nansi five\r\n" + prompt + "\r\r\n" + prompt +
                "0\r\n|08(Pick 1-9, ? for menu, Q to exit.)|07\r\n" + prompt + "L\r\ncontents" +
                prompt + "?\r\ncontents" + prompt + "Q\r\n",
            Output());
}

TEST_F(ScreensTest, HelpPageIsPagedBy22Lines) {
  std::string page;
  for (int i = 1; i <= 30; ++i) page += "line " + std::to_string(i) + "\n";
  WriteFile("screens/Vrk.Help", "");
  WriteFile("screens/Vrk.Help.9", page);
  Io.Type("9qq");
  DoShowHelp(Call());
  std::string out = Output();
  EXPECT_TRUE(Contains(out, "line 22\r\n|0E-- More -- "));
  EXPECT_FALSE(Contains(out, "line 23"));
}

TEST_F(ScreensTest, HonorRollBoardsAndMissingTexts) {
  // kCtrlY with "c5" is expected to show as a colour code, and the trailing \x1a is not shown.
  WriteFile("data/VRK.TOP10.1", "Top " + std::string(1, kCtrlY) + "c5realms\x1a");
  // Board 1, board 3 with no file, an unknown x, a bare Enter, ? for the menu again, then Q.
  Io.Type("13x\r?Q");
  DoHonor(Call(), false);
  std::string out = Output();
  const std::string prompt = "|0AHonor Roll |07(|0C?|07=menu): |0F";
  EXPECT_TRUE(Contains(out, prompt + "1\r\nTop |0Erealms|07\r\n" + prompt));
  EXPECT_TRUE(Contains(out, "3\r\n|07(no recent emperor history)|07\r\n|07\r\n" + prompt));
  EXPECT_TRUE(Contains(out, "X\r\n|07(unknown option)|07\r\n" + prompt + "\r\r\n" + prompt + "?"));
  // The heading is drawn once on entry and once more for ?.
  EXPECT_EQ(2u, CountOf(out, "--- Honor Roll ---"));
  EXPECT_TRUE(out.ends_with(prompt + "Q\r\n"));
}

TEST_F(ScreensTest, HonorRollShowsTheLeagueBoardsOnlyInALeague) {
  WriteFile("data/VRK.LEAGUE.1", "League realms\r\n");
  const std::string prompt = "|0AHonor Roll |07(|0C?|07=menu): |0F";
  Io.Type("56Q");
  DoHonor(Call(), false);
  std::string out = Output();
  // Outside a league, 5 and 6 are neither listed nor accepted; inside one, 5 reads
  // data/VRK.LEAGUE.1 and 6 shows a placeholder.
  EXPECT_FALSE(Contains(out, "League:"));
  EXPECT_EQ(2u, CountOf(out, "(unknown option)"));

  Io.Type("56Q");
  DoHonor(Call(), true);
  out = Output();
  EXPECT_TRUE(Contains(out,
                       "  |0F5|07  League: Largest Varkands\r\n"
                       "  |0F6|07  League: Largest Armies\r\n"));
  EXPECT_TRUE(Contains(out, prompt + "5\r\nLeague realms\r\n"));
  EXPECT_TRUE(Contains(out, prompt + "6\r\n|07(no league standing yet)|07\r\n"));
}

TEST_F(ScreensTest, HonorRollMissingBoards) {
  Io.Type("124q");
  DoHonor(Call(), false);
  std::string out = Output();
  // Each missing board has its own placeholder text.
  EXPECT_TRUE(Contains(out, "|07(no top-10 data yet -- run nightly maintenance)|07\r\n|07\r\n"));
  EXPECT_TRUE(Contains(out, "|07(no top-10 data yet)|07\r\n|07\r\n"));
  EXPECT_TRUE(Contains(out, "|07(hall of fame is empty -- no rounds completed yet)|07\r\n"));
}

}  // namespace
