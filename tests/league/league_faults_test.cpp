// The league's boards against their worst moments: a league run killed at
// any file-system call while it applies packets, and results for marches a
// board never sent.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <random>
#include <tuple>

#include "league/league_paths.h"
#include "league/league_round.h"
#include "league/letters.h"
#include "league/march.h"
#include "league/outbox.h"
#include "league_boards_fixture.h"
#include "platform/files.h"
#include "platform/fs_faults.h"
#include "platform/random.h"
#include "platform/text.h"
#include "rules/names.h"
#include "rules/news.h"
#include "support/text_search.h"

namespace {

namespace fs = std::filesystem;

const char* const kBoardNames[] = {"", "Hub Keep", "Ice Castle", "Dark Tower"};

struct TArmy {
  int32_t Board;
  std::string Attacker;
  int32_t TargetBoard;
  std::string Target;
  int64_t Sent;
};
// Each realm takes part in one march at most, so a change of its record is
// that march's doing. The strong armies win, the weak ones are beaten.
const TArmy kArmies[] = {{2, "Ann", 3, "Dee", 300},
                         {2, "Abe", 3, "Don", 20},
                         {3, "Cid", 2, "Bea", 300},
                         {3, "Cal", 2, "Bob", 20}};

struct TLetterSent {
  int32_t From;
  std::string Sender;
  int32_t To;
  std::string Recipient;
  std::string Text;
};
const TLetterSent kLetters[] = {{2, "Bea", 3, "Dee", "Beware the north wind"},
                                {3, "Don", 2, "Bob", "Our borders hold"}};

constexpr TFsOp kKillOps[] = {TFsOp::Write, TFsOp::Flush, TFsOp::Rename, TFsOp::Link,
                              TFsOp::Unlink};
// League runs and mailer passes after the armies left, and the pass before
// which Bob of Ice Castle is crowned (the marches are fought by then; their
// results cross the decision on the way home).
constexpr int kPasses = 6;
constexpr int kCrowningPass = 2;
constexpr int kKills = 120;

// A league run to kill: the pass, the board, the call and which of its kind.
struct TKill {
  int Pass = 0;
  int32_t Board = 0;
  TFsOp Op = TFsOp::Write;
  int Nth = 0;

  std::string Text() const {
    return "pass " + std::to_string(Pass) + ", board " + std::to_string(Board) + ", at " +
           FsOpName(Op) + " " + std::to_string(Nth);
  }
};

using TCallCounts = std::map<std::tuple<int, int32_t, TFsOp>, int>;

uint32_t KillSeed() {
  if (const char* given = std::getenv("VARKAND_LEAGUE_KILL_SEED")) {
    return static_cast<uint32_t>(std::strtoul(given, nullptr, 10));
  }
  return std::random_device{}();
}

std::string OverLine(const std::string& AText) {
  return AText.substr(0, AText.find(" on "));
}

// The attacker's soldiers the defender's board says it killed in a battle
// the attacker lost; -1 when its feed does not tell it.
int64_t AttackersKilled(const std::string& ADefenderFeed) {
  const std::string mark = "but you defeated him killing ";
  const size_t at = ADefenderFeed.find(mark);
  if (at == std::string::npos) return -1;
  return std::atoll(ADefenderFeed.c_str() + at + mark.size());
}

class LeagueFaultsTest : public LeagueBoardsTest {
 protected:
  void SetUp() override {
    LeagueBoardsTest::SetUp();
    SetUpBoards({{1, "Hub Keep"}, {2, "Ice Castle"}, {3, "Dark Tower"}});
  }

  std::string Mailbox(int32_t ABoard, const std::string& ARuler) {
    const std::string path = JoinPath(Board(ABoard).Dirs.Mail, ARuler);
    return FileExists(path) ? ReadFileBytes(path) : std::string();
  }

  void WriteLetter(const TLetterSent& ALetter) {
    WriteFileAtomic(NewOutboxEntryPath(TLeagueDirs(Board(ALetter.From).Dirs.Data), ALetter.To),
                    OutboxEntryText({LetterRecord(
                        kMailKind, {ALetter.Sender, ALetter.Recipient, {ALetter.Text}})}));
  }

  // Realms on both members, the standings shared, then the armies and the
  // letters leave. The records before the armies left are kept.
  void SetUpScenario() {
    for (const TArmy& a : kArmies) {
      AddRichRealm(a.Board, a.Attacker, a.Sent == 300 ? 500 : 20);
      AddRichRealm(a.TargetBoard, a.Target, a.Sent == 300 ? 100 : 5000);
    }
    AddRealm(1, "Hal", 400, 40);
    Settle();
    SetRandomSource([](int64_t) { return int64_t{0}; });
    for (const TArmy& a : kArmies) {
      FBefore[a.Attacker] = Loaded(a.Board, a.Attacker).P.Stats;
      FBefore[a.Target] = Loaded(a.TargetBoard, a.Target).P.Stats;
      SendArmy(a.Board, a.Attacker, a.TargetBoard, a.Target, a.Sent);
    }
    for (const TLetterSent& letter : kLetters) WriteLetter(letter);
  }

  void CopyBoards(const std::string& AFrom, const std::string& ATo) {
    fs::create_directories(Path(ATo));
    for (const char* board : {"b1", "b2", "b3"}) {
      fs::remove_all(Path(ATo + board));
      fs::copy(Path(AFrom + board), Path(ATo + board), fs::copy_options::recursive);
    }
  }

  // The league's work from where the scenario left it; ARun runs one
  // board's league run of a pass.
  void Flow(const std::function<void(int APass, int32_t ABoard)>& ARun) {
    for (int pass = 0; pass < kPasses; ++pass) {
      if (pass == kCrowningPass) WriteFile("b2/data/Vrk.Over", RoundOverFlagText("Bob"));
      for (int32_t board : {1, 2, 3}) ARun(pass, board);
      Carry();
    }
    Settle();
  }

  // The calls of each kind each league run of the flow makes that takes
  // packets from its inbound boxes.
  TCallCounts CountCalls() {
    TCallCounts counts;
    Flow([&](int APass, int32_t ABoard) {
      TFaultyFileSystem recording;
      {
        TScopedFileSystem scoped(recording);
        Run(ABoard);
      }
      const std::string inbound = "unlink " + Board(ABoard).Settings.InboundDir + "/";
      if (std::none_of(recording.Calls.begin(), recording.Calls.end(),
                       [&](const std::string& ACall) { return ACall.starts_with(inbound); })) {
        return;
      }
      for (TFsOp op : kKillOps) {
        const std::string prefix = std::string(FsOpName(op)) + " ";
        for (const std::string& call : recording.Calls) {
          counts[{APass, ABoard, op}] += call.starts_with(prefix);
        }
      }
    });
    std::erase_if(counts, [](const auto& AEntry) { return AEntry.second == 0; });
    return counts;
  }

  // A call of those counted, each as likely as any other.
  static TKill PickKill(const TCallCounts& ACounts, std::mt19937& APick) {
    std::vector<int> weights;
    for (const auto& entry : ACounts) weights.push_back(entry.second);
    auto chosen = ACounts.begin();
    std::advance(chosen, std::discrete_distribution<size_t>(weights.begin(), weights.end())(APick));
    const auto& [pass, board, op] = chosen->first;
    return {pass, board, op, std::uniform_int_distribution<int>(1, chosen->second)(APick)};
  }

  // A league run that dies at the kill's call, as kill -9 would end it.
  int RunDying(const TKill& AKill) {
    const pid_t child = ::fork();
    if (child == 0) {
      TFaultyFileSystem dying;
      TFsFault fault;
      fault.Op = AKill.Op;
      fault.Nth = AKill.Nth;
      fault.Crash = true;
      dying.Add(fault);
      TScopedFileSystem scoped(dying);
      Run(AKill.Board);
      ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  void ExpectBoardsAtRest() {
    for (int32_t board : {1, 2, 3}) {
      SCOPED_TRACE("board " + std::to_string(board));
      for (const char* dir : {"data/league/sent", "data/league/outbox", "data/league/marches",
                              "data/league/deliveries"}) {
        EXPECT_EQ(std::vector<std::string>{}, FilesIn(board, dir)) << dir;
      }
      EXPECT_FALSE(FileExists(JoinPath(Board(board).Dirs.Players, kCommitJournalFile)));
      EXPECT_EQ(ReadBoardFile(1, "data/league/standing"),
                ReadBoardFile(board, "data/league/standing"));
      EXPECT_EQ("Bob of Ice Castle", OverLine(ReadBoardFile(board, "data/Vrk.Over")));
    }
  }

  // Each march settled once: fought at most once on the defender's board,
  // its result given to the attacker once; soldiers sent = came home + died;
  // a won march's spoils are the defender's losses. A feed or news line may
  // be lost on the board whose run was killed, never doubled.
  void ExpectMarchesSettledOnce(int32_t AKilled) {
    for (const TArmy& a : kArmies) {
      SCOPED_TRACE(a.Attacker + " on " + a.Target);
      const TVarkandStats& was = FBefore.at(a.Attacker);
      const TVarkandStats& defWas = FBefore.at(a.Target);
      const TVarkandStats now = Loaded(a.Board, a.Attacker).P.Stats;
      const TVarkandStats defNow = Loaded(a.TargetBoard, a.Target).P.Stats;
      const int64_t cameHome = now.Soldiers - (was.Soldiers - a.Sent);
      const int64_t won = now.FightsWon - was.FightsWon;
      const int64_t lost = now.FightsLost - was.FightsLost;
      EXPECT_TRUE(won >= 0 && lost >= 0 && won + lost <= 1) << won << " won, " << lost << " lost";
      EXPECT_LE(0, cameHome);
      EXPECT_LE(cameHome, a.Sent);
      EXPECT_EQ(defWas.Acres - defNow.Acres, now.Acres - was.Acres);
      EXPECT_EQ(defWas.Money - defNow.Money, now.Money - was.Money);
      if (won == 0) {
        EXPECT_EQ(was.Acres, now.Acres);
      }
      if (won + lost == 0) {
        EXPECT_EQ(a.Sent, cameHome);  // home without a battle
      }

      const std::string defenderFeed = Feed(a.TargetBoard, a.Target);
      const int battles =
          CountOf(defenderFeed, a.Attacker + " of " + kBoardNames[a.Board] + " attacked you");
      EXPECT_LE(battles, won + lost);
      if (AKilled != a.TargetBoard) {
        EXPECT_EQ(won + lost, battles);
      }
      if (lost == 1 && battles == 1) {
        EXPECT_EQ(a.Sent - cameHome, AttackersKilled(defenderFeed))
            << "died, as the defender counted";
      }
      const int told = CountOf(Feed(a.Board, a.Attacker), "Your " + Num(a.Sent) + " soldiers");
      EXPECT_LE(told, 1);
      if (AKilled != a.Board) {
        EXPECT_EQ(1, told);
      }
    }
  }

  void ExpectLettersAndNewsOnce(int32_t AKilled) {
    for (const TLetterSent& letter : kLetters) {
      EXPECT_EQ(1, CountOf(Mailbox(letter.To, letter.Recipient), letter.Text)) << letter.Text;
    }
    for (int32_t board : {1, 2, 3}) {
      const int crowned = CountOf(ReadBoardFile(board, "data/VRK.NEWS"), "is crowned");
      EXPECT_LE(crowned, 1) << board;
      if (AKilled != board) {
        EXPECT_EQ(1, crowned) << board;
      }
    }
  }

  std::map<std::string, TVarkandStats> FBefore;
};

// Armies of both members on each other's realms, letters both ways, the
// standings and a crowning: one league run of the work that carries them is
// killed at a file-system call the seed picks; the league goes on. Each
// time every march is settled once, soldiers are conserved, every letter
// arrives once, all boards hold the same standing and the one winner, and
// nothing is left waiting. The seed is printed; VARKAND_LEAGUE_KILL_SEED
// gives it again.
TEST_F(LeagueFaultsTest, AKilledLeagueRunLeavesEveryDeedDoneOnce) {
#ifdef VARKAND_SANITIZED
  GTEST_SKIP() << "runs in the plain suite only";
#endif
  const uint32_t seed = KillSeed();
  std::cout << "[ league kill seed " << seed << " ]" << std::endl;
  SCOPED_TRACE("seed " + std::to_string(seed));
  SetUpScenario();
  CopyBoards("", "start/");
  const TCallCounts counts = CountCalls();
  ASSERT_FALSE(counts.empty());
  ExpectBoardsAtRest();  // the flow itself, not killed
  ExpectMarchesSettledOnce(0);
  ExpectLettersAndNewsOnce(0);

  std::mt19937 pick(seed);
  const auto started = std::chrono::steady_clock::now();
  int round = 0;
  for (; round < kKills && !HasFailure(); ++round) {
    const TKill kill = PickKill(counts, pick);
    SCOPED_TRACE("killed at " + kill.Text());
    CopyBoards("start/", "");
    Flow([&](int APass, int32_t ABoard) {
      if (APass == kill.Pass && ABoard == kill.Board) {
        EXPECT_EQ(kFsCrashExit, RunDying(kill));
      } else {
        Run(ABoard);
      }
    });
    ExpectBoardsAtRest();
    ExpectMarchesSettledOnce(kill.Board);
    ExpectLettersAndNewsOnce(kill.Board);
  }
  std::cout << "[ " << round << " kills in "
            << std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() -
                                                                started)
                   .count()
            << " s ]" << std::endl;
}

}  // namespace

namespace {

// Results board 2 must not take: one for a march it never sent, one for its
// march on the hub's realm that comes from board 3. Both arrive in a
// well-formed packet of board 3's, forwarded by the hub: it is acknowledged
// (board 3's kept copy goes), the results are logged and ignored, and the
// march is settled once when the hub's own result comes.
TEST_F(LeagueFaultsTest, AResultForAMarchNeverSentThereIsIgnored) {
  AddRichRealm(2, "Ann", 500);
  AddRichRealm(1, "Hal", 100);
  Settle();
  SendArmy(2, "Ann", 1, "Hal", 300);
  const std::vector<std::string> marches = FilesIn(2, "data/league/marches");
  ASSERT_EQ(1u, marches.size());
  const std::vector<TRecord> forged = {
      ResultRecord({NewMarchId(2), TMarchOutcome::Won, 300, 900, 50000, ""}),
      ResultRecord({marches[0], TMarchOutcome::Won, 300, 900, 50000, ""})};
  WriteFileAtomic(NewOutboxEntryPath(TLeagueDirs(Board(3).Dirs.Data), 2), OutboxEntryText(forged));
  Run(3);
  EXPECT_FALSE(FilesIn(3, "data/league/sent").empty());
  Carry();
  Run(1);
  Carry();
  const std::string annFile = PlayerFileName(Board(2).Dirs.Players, "Ann");
  const std::string annBefore = ReadFileBytes(annFile);
  testing::internal::CaptureStdout();
  Run(2);
  const std::string log = testing::internal::GetCapturedStdout();
  EXPECT_EQ(annBefore, ReadFileBytes(annFile));
  EXPECT_EQ(marches, FilesIn(2, "data/league/marches"));
  EXPECT_EQ(2, CountOf(log, "which this board never sent there or settled already: ignored"))
      << log;
  EXPECT_TRUE(FilesIn(2, "in/001").empty());

  Settle();
  EXPECT_TRUE(FilesIn(3, "data/league/sent").empty());
  EXPECT_TRUE(FilesIn(2, "data/league/marches").empty());
  const TVarkandStats now = Loaded(2, "Ann").P.Stats;
  EXPECT_EQ(1, now.FightsWon + now.FightsLost);
  EXPECT_GE(now.Soldiers, 200);
  EXPECT_LE(now.Soldiers, 500);
  EXPECT_EQ(1, CountOf(Feed(2, "Ann"), "Your 300 soldiers"));
}

}  // namespace
