// Three boards of one league joined by the real mailer: callers play on each
// board, one is crowned, league runs and binkd polls alternate, and every
// board ends with the same league standing and the same winner.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "e2e/league_net.h"
#include "e2e/realm_visit.h"
#include "e2e/shell_command.h"
#include "platform/files.h"
#include "rules/names.h"

namespace {

// A caller of the board plays one year and quits.
void PlayAYear(TDoorHarness& AGame, const std::string& ACaller) {
  LogIn(AGame, ACaller);
  PlayUntil(AGame, "C");
  QuitAndEnd(AGame);
}

std::string ReadIfThere(const std::string& APath) {
  return FileExists(APath) ? ReadFileBytes(APath) : "";
}

std::string FileOf(TDoorHarness& AGame, const std::string& ARelative) {
  return ReadIfThere(AGame.Path(ARelative));
}

size_t CountIn(const std::string& AText, const std::string& APart) {
  size_t count = 0;
  for (size_t at = AText.find(APart); at != std::string::npos; at = AText.find(APart, at + 1)) {
    ++count;
  }
  return count;
}

// A realm strong enough to march and to be marched on, and to live through
// a year of defaults.
void ReadyForWar(TVarkandStats& s) {
  s.Soldiers = 2000;
  s.Nobles = 20;
  s.Acres = 20000;
  s.Serfs = 20000;
  s.Bushels = 10000000;
  s.Money = 500000;
}

// During a year the caller marches ASoldiers on the ABoardPick-th board of
// its list and that board's ARulerPick-th ruler.
void MarchDuringAYear(TDoorHarness& AGame, const std::string& ACaller, const std::string& ABoardPick,
                      const std::string& ARulerPick, int ASoldiers) {
  std::vector<TPromptAnswer> answers = YearAnswers();
  for (TPromptAnswer& answer : answers) {
    if (answer.Prompt == "Do you wish to attack another varkand?") answer.Keys = "y";
  }
  answers.insert(answers.end(),
                 {{"March on another board?", "m"},
                  {"March on which board?", ABoardPick + "\r"},
                  {"March on which ruler?", ARulerPick + "\r"},
                  {"How many soldiers march?", std::to_string(ASoldiers) + "\r"},
                  {"March " + std::to_string(ASoldiers) + " soldiers on ", "y"}});
  LogIn(AGame, ACaller);
  const TAnswered year = AnswerUntil(AGame, "C", kMenuPrompt, answers, 20, "The battle is fought");
  EXPECT_TRUE(year.Found) << StripAnsi(AGame.Seen());
  QuitAndEnd(AGame);
}

// The caller writes one line to the ARulerPick-th ruler of the ABoardPick-th
// board of its list.
void MailAnotherBoard(TDoorHarness& AGame, const std::string& ACaller, const std::string& ABoardPick,
                      const std::string& ARulerPick, const std::string& ALine) {
  LogIn(AGame, ACaller);
  const std::vector<TPromptAnswer> answers = {
      {"nother board of the league?", "a"},
      {"Which board", ABoardPick + "\r"},
      {"Send mail to", ARulerPick + "\r"},
      {" correct? ", "y"},
      {"Return on an empty line ends.", ALine + "\r\r"},
      {"Press any key", "\r"}};
  const TAnswered mail = AnswerUntil(AGame, "!", kMenuPrompt, answers, 10, "Mail sent to");
  EXPECT_TRUE(mail.Found) << mail.Shown;
  QuitAndEnd(AGame);
}

TEST(LeagueOverBinkd, ThreeBoardsPlayOneRoundWithOneWinner) {
#ifdef VARKAND_SANITIZED
  GTEST_SKIP() << "runs in the plain suite only";
#endif
  if (!HaveCommand("binkd")) GTEST_SKIP() << "binkd is not installed (Debian package binkd)";
  TLeagueNet net;
  if (!net.Up()) GTEST_SKIP() << net.Why();
  const struct {
    int Board;
    const char* Caller;
  } callers[] = {{1, "Ann"}, {2, "Bob"}, {3, "Cid"}};
  for (const auto& c : callers) {
    WriteRealm(net.Game(c.Board), ReadyForWar, c.Caller);
    PlayAYear(net.Game(c.Board), c.Caller);
  }
  // Dee's realm is far smaller than Cid's, so the league's standing (largest
  // first) lists Cid first on board 3 whatever the year brought either.
  WriteRealm(net.Game(3), [](TVarkandStats& s) { ReadyForWar(s), s.Acres = 5000; }, "Dee");
  PlayAYear(net.Game(3), "Dee");
  net.Cycle(2);
  const std::string standing = FileOf(net.Game(1), "data/league/standing");
  for (const auto& c : callers) {
    EXPECT_NE(std::string::npos, standing.find(c.Caller)) << standing;
    EXPECT_EQ(standing, FileOf(net.Game(c.Board), "data/league/standing")) << c.Board;
    EXPECT_NE(std::string::npos, FileOf(net.Game(c.Board), "data/VRK.LEAGUE.1").find("Ice Castle"));
  }

  // Bob (board 2) marches on Cid and Ann (the hub) on Dee, both of board 3;
  // Bob writes to Cid, Cid to Ann. Attackers and defenders are apart, so
  // each one's change is its march's alone.
  MarchDuringAYear(net.Game(2), "Bob", "2", "1", 300);   // Dark Tower, Cid
  MarchDuringAYear(net.Game(1), "Ann", "2", "2", 200);   // Dark Tower, Dee
  MailAnotherBoard(net.Game(2), "Bob", "2", "1", "Well met, neighbour");
  MailAnotherBoard(net.Game(3), "Cid", "1", "1", "Greetings from the tower");
  const struct {
    int Board;
    const char* Attacker;
    int Sent;
    int TargetBoard;
    const char* Defender;
  } marches[] = {{2, "Bob", 300, 3, "Cid"}, {1, "Ann", 200, 3, "Dee"}};
  std::vector<TVarkandPlayer> attackersBefore, defendersBefore;
  for (const auto& m : marches) {
    attackersBefore.push_back(SavedRealm(net.Game(m.Board), m.Attacker));
    defendersBefore.push_back(SavedRealm(net.Game(m.TargetBoard), m.Defender));
    EXPECT_EQ(1u, std::distance(std::filesystem::directory_iterator(
                                    net.Game(m.Board).Path("data/league/marches")),
                                std::filesystem::directory_iterator()))
        << m.Attacker;
  }
  net.Cycle(3);
  for (size_t i = 0; i < std::size(marches); ++i) {
    const auto& m = marches[i];
    const TVarkandPlayer attacker = SavedRealm(net.Game(m.Board), m.Attacker);
    const TVarkandPlayer defender = SavedRealm(net.Game(m.TargetBoard), m.Defender);
    EXPECT_TRUE(std::filesystem::is_empty(net.Game(m.Board).Path("data/league/marches")));
    // Soldiers conserved: sent = came home + died, never more home than sent.
    const int64_t home = attacker.Stats.Soldiers - attackersBefore[i].Stats.Soldiers;
    EXPECT_GE(home, 0) << m.Attacker;
    EXPECT_LE(home, m.Sent) << m.Attacker;
    // The spoils are the defender's losses, nothing more.
    EXPECT_EQ(attacker.Stats.Acres - attackersBefore[i].Stats.Acres,
              defendersBefore[i].Stats.Acres - defender.Stats.Acres)
        << m.Attacker;
    EXPECT_EQ(attacker.Stats.Money - attackersBefore[i].Stats.Money,
              defendersBefore[i].Stats.Money - defender.Stats.Money)
        << m.Attacker;
    const std::string feed =
        ReadIfThere(FeedFileName(net.Game(m.Board).Path("messages/"), m.Attacker));
    EXPECT_EQ(1u, CountIn(feed, "Your " + std::to_string(m.Sent) + " soldiers")) << feed;
  }
  for (int board : {2, 3}) {
    EXPECT_EQ(FileOf(net.Game(1), "data/league/standing"), FileOf(net.Game(board), "data/league/standing"))
        << board;
  }
  EXPECT_EQ(1u, CountIn(ReadIfThere(MailboxFileName(net.Game(3).Path("mail/"), "Cid")),
                        "Well met, neighbour"));
  EXPECT_EQ(1u, CountIn(ReadIfThere(MailboxFileName(net.Game(1).Path("mail/"), "Ann")),
                        "Greetings from the tower"));

  // Boards 3 and 2 crown a ruler before either hears of the other.
  for (int board : {3, 2}) {
    const std::string caller = board == 2 ? "Bob" : "Cid";
    WriteRealm(net.Game(board), EmperorReady, caller);
    LogIn(net.Game(board), caller);
    PlayUntil(net.Game(board), "C", "You have won the game!");
    net.Game(board).Send("\r");
    EXPECT_EQ(0, net.Game(board).WaitExit());
  }
  net.Cycle(2);
  for (const auto& c : callers) {
    const std::string over = FileOf(net.Game(c.Board), "data/Vrk.Over");
    EXPECT_TRUE(over.starts_with("Bob of Ice Castle on ")) << c.Board << ": " << over;
    net.Maintenance(c.Board);
    EXPECT_NE(std::string::npos, FileOf(net.Game(c.Board), "data/Vrk.Emperors").find("Bob of Ice Castle"))
        << c.Board;
    EXPECT_FALSE(FileExists(net.Game(c.Board).Path("data/Vrk.Over"))) << c.Board;
  }
  // The next round goes on across the league, and every packet sent is
  // acknowledged in the end.
  net.Cycle(3);
  for (const auto& c : callers) {
    const std::string sent = net.Game(c.Board).Path("data/league/sent");
    std::string left;
    for (const auto& e : std::filesystem::directory_iterator(sent)) left += e.path().filename().string() + " ";
    EXPECT_EQ("", left) << c.Board;
  }
}

}  // namespace
