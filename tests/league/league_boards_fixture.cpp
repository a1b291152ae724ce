/*
 * Builds each board as its own directory tree under the temp root, with league settings naming the
 * first board as hub, and writes the member list into the hub's data directory. Realms are made
 * with InitNewPlayer and saved through the record store; marches go through NewMarch and
 * SendMarch. Run points the error log at the board's data directory before one league run. Carry
 * plays the mailer, moving each outbound file into the peer's inbound box for the sending board,
 * and Settle alternates runs of every board with Carry until a pass moves nothing.
 */
#include "league_boards_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "combat/league_march.h"
#include "league/packet_files.h"
#include "leaguerun/league_run.h"
#include "platform/error_log.h"
#include "platform/files.h"
#include "rules/names.h"
#include "rules/player.h"
#include "rules/record_store.h"

namespace fs = std::filesystem;

void LeagueBoardsTest::SetUpBoards(const std::vector<std::pair<int32_t, std::string>>& ABoards) {
  // front() is read before anything else, so ABoards must not be empty.
  Hub = ABoards.front().first;
  std::string list;
  for (const auto& [number, name] : ABoards) {
    TTestBoard board;
    board.Number = number;
    board.Root = Path("b" + std::to_string(number));
    board.Dirs = {board.Root + "/players/", board.Root + "/data/", board.Root + "/messages/",
                  board.Root + "/mail/"};
    for (const std::string& dir :
         {board.Dirs.Players, board.Dirs.Data, board.Dirs.Messages, board.Dirs.Mail}) {
      fs::create_directories(dir);
    }
    board.Settings.Enabled = true;
    board.Settings.Name = "Northern Realms";
    board.Settings.Board = number;
    board.Settings.Hub = Hub;
    board.Settings.OutboundDir = board.Root + "/out";
    board.Settings.InboundDir = board.Root + "/in";
    board.Settings.ResendMinutes = 0;
    FBoards.emplace(number, std::move(board));
    // One line per board, e.g. "2 member Ice Castle".
    list += std::to_string(number) + " member " + name + "\n";
  }
  WriteFile("b" + std::to_string(Hub) + "/data/Vrk.Boards", list);
}

void LeagueBoardsTest::TearDown() {
  SetErrorLogPath("");
  TempDirTest::TearDown();
}

void LeagueBoardsTest::AddRealm(int32_t ABoard, const std::string& AName, int64_t AAcres,
                                int64_t ASoldiers) {
  const TTestBoard& board = Board(ABoard);
  TVarkandPlayer p;
  InitNewPlayer(p);
  p.Name = AName;
  p.Stats.Acres = AAcres;
  p.Stats.Soldiers = ASoldiers;
  SavePlayer(board.Dirs.Players, p);
  // The roster is loaded, extended and saved whole; adding a name twice gives two entries.
  std::vector<std::string> roster = LoadRoster(board.Dirs.Data);
  roster.push_back(AName);
  SaveRoster(board.Dirs.Data, roster);
}

void LeagueBoardsTest::AddRichRealm(int32_t ABoard, const std::string& AName, int64_t ASoldiers) {
  AddRealm(ABoard, AName, 1000, ASoldiers);
  // The reload goes through the record store, so the 100000 gold is saved on top of what
  // SavePlayer wrote.
  TPlayerRecord record = Loaded(ABoard, AName);
  record.P.Stats.Money = 100000;
  ASSERT_TRUE(TRecordStore(Board(ABoard).Dirs.Players).Save(record).Ok());
}

TPlayerRecord LeagueBoardsTest::Loaded(int32_t ABoard, const std::string& AName) {
  TPlayerRecord record;
  EXPECT_TRUE(TRecordStore(Board(ABoard).Dirs.Players).Load(AName, record).Ok()) << AName;
  return record;
}

void LeagueBoardsTest::SendArmy(int32_t ABoard, const std::string& AName, int32_t ATargetBoard,
                                const std::string& ATarget, int64_t ASoldiers) {
  const TRecordStore store(Board(ABoard).Dirs.Players);
  TPlayerRecord record = Loaded(ABoard, AName);
  const TMarch march = NewMarch(ABoard, record.P, ATargetBoard, ATarget, ASoldiers);
  ASSERT_TRUE(SendMarch(store, Board(ABoard).Dirs.Data, record, march).Ok());
}

std::string LeagueBoardsTest::Feed(int32_t ABoard, const std::string& AName) const {
  const std::string path = FeedFileName(FBoards.at(ABoard).Dirs.Messages, AName);
  return FileExists(path) ? ReadFileBytes(path) : "";
}

bool LeagueBoardsTest::Run(int32_t ANumber) {
  const TTestBoard& board = Board(ANumber);
  // The error log path is global, so each Run redirects it to this board; TearDown clears it.
  SetErrorLogPath(board.Dirs.Data + kErrorLogFile);
  return RunLeagueWork({board.Config, board.Dirs, board.Settings, board.WebDir});
}

int LeagueBoardsTest::Carry(const TInTransit& AChange) {
  int moved = 0;
  // FBoards is a map, so boards are emptied in ascending number order.
  for (const auto& [number, board] : FBoards) {
    const std::string out = board.Settings.OutboundDir;
    if (!fs::exists(out)) continue;
    for (const auto& box : fs::directory_iterator(out)) {
      // Each outbound box is named by the peer's board number; stoi throws on any other name.
      const int32_t peer = std::stoi(box.path().filename());
      for (const std::string& name : FilesIn(number, "out/" + box.path().filename().string())) {
        const std::string from = box.path() / name;
        std::string bytes = ReadFileBytes(from);
        // Removed before delivery, so a packet AChange loses is gone from the outbound box as
        // well.
        fs::remove(from);
        const std::vector<std::string> names =
            AChange ? AChange(name, bytes) : std::vector<std::string>{name};
        for (const std::string& arrived : names) {
          WriteFileAtomic(
              JoinPath(Board(peer).Settings.InboundDir + "/" + LinkBoxName(number), arrived),
              bytes);
        }
        // Counted once per packet taken, however many copies arrived, so a lost packet still
        // counts as moved.
        ++moved;
      }
    }
  }
  return moved;
}

LeagueBoardsTest::TInTransit LeagueBoardsTest::DeliveredTwice() {
  return [](const std::string& AName, std::string&) {
    // A packet "x" arrives as both "x" and "x.1".
    return std::vector<std::string>{AName, AName + ".1"};
  };
}

LeagueBoardsTest::TInTransit LeagueBoardsTest::LostTheFirstTime(std::set<std::string>& ASeen) {
  return [&ASeen](const std::string& AName, std::string&) {
    // insert's second is true only the first time a name is seen, so that delivery is dropped.
    // ASeen is held by reference and must outlive the returned function.
    return ASeen.insert(AName).second ? std::vector<std::string>{}
                                      : std::vector<std::string>{AName};
  };
}

void LeagueBoardsTest::Settle(const TInTransit& AChange, int AMaxPasses) {
  for (int pass = 0; pass < AMaxPasses; ++pass) {
    for (const auto& [number, board] : FBoards) Run(number);
    // A pass stops the loop only once every board has run and nothing moved; after AMaxPasses it
    // just returns.
    if (Carry(AChange) == 0) return;
  }
}

std::vector<std::string> LeagueBoardsTest::FilesIn(int32_t ANumber,
                                                   const std::string& ARelative) const {
  std::vector<std::string> names;
  const fs::path dir = fs::path(FBoards.at(ANumber).Root) / ARelative;
  if (!fs::exists(dir)) return names;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename();
    // Names starting with a dot are left out, and sorting keeps the order independent of the
    // directory iterator.
    if (name[0] != '.') names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string LeagueBoardsTest::ReadBoardFile(int32_t ANumber, const std::string& ARelative) const {
  return ReadFileBytes(FBoards.at(ANumber).Root + "/" + ARelative);
}
