/*
 * Plays the gambling tables through DoGambling with scripted keys and draws, recording every save
 * through a callback and reading the log file. Each bet starts with a draw out of 4 that sets the
 * odds, from 2 to 5 (a 0 gives 2). A second draw, out of the odds, hides the number. After a right
 * guess, one more draw out of 5 either keeps the number (any nonzero value) or redraws it (0). A
 * win pays the bet times the odds and a loss costs the bet; each settled bet is saved and logged,
 * and leaving saves once more and logs any net change.
 */
#include "community/gamble.h"

#include "support/feature_fixture.h"
#include "platform/files.h"
#include "year/text_in_order.h"

namespace {

// The fixture clock's stamp that starts every log line.
const std::string STAMP = "Mar 14  3:09 PM  ";
const std::string BET_PROMPT = "|06Bet how much |07(|0EReturn|07=|0EQuit|07)|06: |0F";

class GambleTest : public FeatureTest {
 protected:
  void SetUp() override {
    FeatureTest::SetUp();
    SetUpCaller();
    // 5000 is well below the 100000 above which the tables turn a realm away.
    P.Stats.Money = 5000;
  }

  // One visit to the tables; every save records the gold it would write.
  std::string Gamble(const std::string& AKeys) {
    Io.Type(AKeys);
    // GambleCount carries the number of wins across visits, and the lambda records the gold at
    // each save.
    DoGambling(Call(), P, GambleCount, [this] { Saved.push_back(P.Stats.Money); });
    return Output();
  }
  std::vector<std::string> Log() {
    // A missing log reads as no lines.
    return FileExists(LogPath()) ? SplitLines(ReadFileBytes(LogPath()))
                                 : std::vector<std::string>();
  }
  std::string LogPath() { return Path("data/Vrk.Gamble"); }

  std::vector<int64_t> Saved;
};

TEST_F(GambleTest, AWinThenALossEachSavedAndLogged) {
  // Odds 3, hidden 2, guessed right, the house plays fair; then odds 2,
  // hidden 2, guessed 1 (no extra draw after a wrong guess).
  Draws.Expect({{4, 1}, {3, 1}, {5, 3}, {4, 0}, {2, 1}});
  // Bets 100 on 2 at odds 3 and wins 300, making 5300; then bets 200 on 1 at odds 2 and loses,
  // making 5100. The empty line leaves.
  std::string out = Gamble("100\r2\r200\r1\r\r");
  EXPECT_TRUE(TextInOrder(
      out, {"\r\n|06--- Gambling ---|07\r\n", "\r\n|03You have |0F5000|03 dollars.|07\r\n",
            BET_PROMPT, "\r\n\r\n|03Pick a number between |071|03 and |073|03: |0F",
            "\r\n\r\n|05The number was |0F2|05.|07\r\n|06You won |0F300|06 dollars!|07\r\n",
            "\r\n|03You have |0F5300|03 dollars.|07\r\n",
            "|03Pick a number between |071|03 and |072|03: |0F",
            "|05The number was |0F2|05.|07\r\n|06You lost |0F200|06 dollars!|07\r\n",
            "|03You have |0F5100|03 dollars.|07\r\n", BET_PROMPT,
            "\r\n\r\n\r\n|05You walk away with |02100|05 more dollars than you had before "
            "Gambling!|07\r\n"}));
  EXPECT_EQ(5100, P.Stats.Money);
  EXPECT_EQ(1, GambleCount);
  // One save follows each settled bet, and one more comes on leaving.
  EXPECT_EQ((std::vector<int64_t>{5300, 5100, 5100}), Saved);
  EXPECT_EQ((std::vector<std::string>{STAMP + "Ann Lee won 300 dollars (Odds 3:1 Num=2)",
                                      STAMP + "Ann Lee lost 200 dollars (Odds 2:1 Num=2)",
                                      STAMP + "Ann Lee leaves with 100 more dollars."}),
            Log());
  // Each log line ends with a lone newline, never a carriage return.
  EXPECT_EQ('\n', ReadFileBytes(LogPath()).back());
  EXPECT_EQ(std::string::npos, ReadFileBytes(LogPath()).find('\r'));
}

TEST_F(GambleTest, TheHouseRedrawsOnlyAfterARightGuess) {
  struct {
    int64_t redraw;  // Random(odds) of the second draw
    bool won;
  } cases[] = {{0, false}, {3, true}};
  for (const auto& c : cases) {
    P.Stats.Money = 1000;
    // Odds 4, hidden 4, guessed 4. The house draw of 0 redraws the number and the redraw decides:
    // 0 shows 1 and loses the 10, while 3 shows 4 and wins 40.
    Draws.Expect({{4, 2}, {4, 3}, {5, 0}, {4, c.redraw}});
    std::string out = Gamble("10\r4\r\r");
    const std::string number = std::to_string(c.redraw + 1);
    EXPECT_TRUE(Contains(out, "|05The number was |0F" + number + "|05.|07\r\n")) << c.redraw;
    EXPECT_EQ(c.won ? 1040 : 990, P.Stats.Money) << c.redraw;
    EXPECT_EQ(STAMP + (c.won ? "Ann Lee won 40 dollars (Odds 4:1 Num=4)"
                             : "Ann Lee lost 10 dollars (Odds 4:1 Num=1)"),
              Log().front());
    Draws.VerifyAllUsed();
    // Deleting the log puts the next case's line at the front.
    DeleteFile(LogPath());
  }
}

TEST_F(GambleTest, BetsOverTheCapOrOverTheGoldInHand) {
  // 5000 with 3000 in hand: cut to 1000, then taken.
  P.Stats.Money = 3000;
  // Odds 2, hidden 1, guessed 2, so the capped 1000 is lost.
  Draws.Expect({{4, 0}, {2, 0}});
  std::string out = Gamble("5000\r2\r\r");
  EXPECT_TRUE(
      TextInOrder(out, {"|0CGambling bet is limited to 1000 dollars!|07\r\n",
                        "|03Pick a number between ", "|06You lost |0F1000|06 dollars!|07"}));
  EXPECT_EQ(2000, P.Stats.Money);
  // 800 with 500 in hand: refused, no draw, a new prompt.
  P.Stats.Money = 500;
  Saved.clear();
  // The refusal comes before any draw, so none is queued.
  out = Gamble("800\r\r");
  EXPECT_TRUE(TextInOrder(out, {"|0CThat is more than what you have!|07\r\n\r\n"
                                "|03You have |0F500|03 dollars.|07\r\n",
                                BET_PROMPT}));
  EXPECT_EQ(500, P.Stats.Money);
  EXPECT_EQ(std::vector<int64_t>{500}, Saved);  // only the leaving save
}

TEST_F(GambleTest, InvalidGuessesCancelTheBetOnly) {
  // Each guess is outside 1 to 3, empty, or not a number.
  for (const std::string guess : {"0", "4", "", "x"}) {
    // Both draws happen before the guess is read, so they are queued even though the bet is then
    // cancelled.
    Draws.Expect({{4, 1}, {3, 0}});
    std::string out = Gamble("50\r" + guess + "\r\r");
    EXPECT_TRUE(
        TextInOrder(out, {"|0CInvalid number. Bet cancelled.|07\r\n\r\n|03You have ", BET_PROMPT}))
        << guess;
    EXPECT_FALSE(Contains(out, "The number was")) << guess;
    EXPECT_EQ(5000, P.Stats.Money) << guess;
    EXPECT_TRUE(Log().empty()) << guess;
    Draws.VerifyAllUsed();
  }
}

TEST_F(GambleTest, AnEmptyOrZeroBetLeavesWithoutASummary) {
  // A blank line, zero, zeros only, and text that reads as zero all leave at once.
  for (const std::string bet : {"", "0", "000", "x0"}) {
    Saved.clear();
    std::string out = Gamble(bet + "\r");
    EXPECT_FALSE(Contains(out, "walk away")) << bet;
    EXPECT_FALSE(Contains(out, "Pick a number")) << bet;
    EXPECT_EQ(std::vector<int64_t>{5000}, Saved) << bet;
  }
  EXPECT_TRUE(Log().empty());
}

TEST_F(GambleTest, EvenAtTheEndShowsAndLogsNothing) {
  // 100 on 1 at odds 4 is kept by the house draw of 1 and wins 400; then 400 on 1 at odds 4
  // against a hidden 4 loses, back to 5000.
  Draws.Expect({{4, 2}, {4, 0}, {5, 1}, {4, 2}, {4, 3}});
  std::string out = Gamble("100\r1\r400\r1\r\r");
  EXPECT_EQ(5000, P.Stats.Money);
  EXPECT_FALSE(Contains(out, "walk away"));
  // Two bet lines, and no leaving line because the net change is zero.
  EXPECT_EQ(2u, Log().size());
}

TEST_F(GambleTest, LeavingBehindIsShownAndLogged) {
  // Odds 5, hidden 5, guessed 1: 250 is lost.
  Draws.Expect({{4, 3}, {5, 4}});
  std::string out = Gamble("250\r1\r\r");
  EXPECT_TRUE(Contains(out,
                       "\r\n|05You walk away with |0C250|05 less dollars than you had before "
                       "Gambling!|07\r\n"));
  EXPECT_EQ(STAMP + "Ann Lee leaves with 250 less dollars.", Log().back());
  EXPECT_EQ(4750, P.Stats.Money);
}

TEST_F(GambleTest, RichRealmsAreTurnedAway) {
  struct {
    int64_t money;
    bool refused;
  } cases[] = {{100000, false}, {100001, true}};
  for (const auto& c : cases) {
    P.Stats.Money = c.money;
    Saved.clear();
    std::string out = Gamble(c.refused ? "" : "\r");
    EXPECT_EQ(c.refused,
              Contains(out,
                       "|06--- Gambling ---|07\r\n"
                       "|07You have a lot of money, this makes the other gamblers nervous!\r\n"
                       "|0DThey will not gamble with you!|07\r\n"))
        << c.money;
    // A refused visit never saves.
    EXPECT_EQ(c.refused, Saved.empty()) << c.money;
  }
}

TEST_F(GambleTest, AnOutcomeIsToldOnlyOnceItIsSaved) {
  // A win (odds 2, hidden 1, guessed 1, fair) whose save fails: no "won".
  Draws.Expect({{4, 0}, {2, 0}, {5, 2}});
  Io.Type("10\r1\r");
  // The save callback throws, and the error passes out of DoGambling.
  EXPECT_THROW(
      DoGambling(Call(), P, GambleCount, [] { throw EFileError("writing", "x", ENOSPC); }),
      EFileError);
  EXPECT_FALSE(Contains(Output(), "You won")) << Output();
}

TEST_F(GambleTest, TheLastAllowedWinEndsTheBettingAndLaterVisitsAreRefused) {
  // With four wins already, the next win reaches the limit and closes the tables at once.
  GambleCount = 4;
  Draws.Expect({{4, 0}, {2, 0}, {5, 2}});
  std::string out = Gamble("10\r1\r");
  EXPECT_TRUE(TextInOrder(out, {"|06You won |0F20|06 dollars!|07\r\n\r\n"
                                "|07The gamblers have had enough of your luck tonight!|07\r\n",
                                "|05You walk away with |0220|05 more dollars"}));
  // The bet prompt appears only once, since no second bet is offered.
  EXPECT_EQ(1u, CountOf(out, BET_PROMPT));
  EXPECT_EQ(5, GambleCount);
  // The win's save and the leaving save, both at 5020.
  EXPECT_EQ((std::vector<int64_t>{5020, 5020}), Saved);
  EXPECT_EQ(2u, Log().size());

  Saved.clear();
  const std::string refusal =
      "|06--- Gambling ---|07\r\n"
      "|07The other gamblers will not bet with you because of your many wins!|07\r\n";
  EXPECT_TRUE(Contains(Gamble(""), refusal));
  EXPECT_TRUE(Saved.empty());
  // A limit of 0 or less shuts the tables.
  GambleCount = 0;
  P.Stats.GambleLimit = 0;
  EXPECT_TRUE(Contains(Gamble(""), refusal));
}

TEST_F(GambleTest, AnUnwritableLogDoesNotStopTheBet) {
  // A directory in the log's place makes writing the log fail.
  EnsureDirectory(LogPath());  // a directory where the log should be
  Draws.Expect({{4, 0}, {2, 1}});
  // Odds 2, hidden 2, guessed 1: 10 is lost, and the gold is still saved twice.
  Gamble("10\r1\r\r");
  EXPECT_EQ(4990, P.Stats.Money);
  EXPECT_EQ((std::vector<int64_t>{4990, 4990}), Saved);
}

}  // namespace
