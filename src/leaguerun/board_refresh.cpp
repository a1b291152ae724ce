#include "leaguerun/board_refresh.h"

#include <algorithm>

#include "leaguerun/league_commit.h"
#include "leaguerun/march_battle.h"
#include "maint/maint_log.h"
#include "platform/clock.h"
#include "platform/files.h"

namespace {

// A number the list gives that left the league earlier in this round.
int32_t NumberGivenAgain(const TLeagueRun& ARun, const TBoardList& AList) {
  for (const TLeagueBoard& board : AList.Boards) {
    if (ARun.State.BoardsSeen.contains(board.Number) && !ARun.Boards.Find(board.Number)) {
      return board.Number;
    }
  }
  return 0;
}

std::optional<TBoardList> SysopsList(const TLeagueRun& ARun) {
  const std::string path = JoinPath(ARun.Dirs.Data, kBoardListFile);
  if (!SomethingAt(path)) {
    MaintLogError(path + ": the hub's list of boards is missing");
    return std::nullopt;
  }
  TBoardListRead read = ParseBoardListFile(ReadFileBytes(path), ARun.Settings.Hub);
  if (!read.List) {
    MaintLogError(path + ": " + read.Error + "; the list held stays");
    return std::nullopt;
  }
  read.List->Reset = ARun.Config.Reset_;
  if (const int32_t again = NumberGivenAgain(ARun, *read.List)) {
    MaintLogError(path + ": board number " + std::to_string(again) +
                  " left the league in this round and cannot be given again; the list held stays");
    return std::nullopt;
  }
  return read.List;
}

}  // namespace

void RefreshBoardList(TLeagueRun& ARun) {
  std::optional<TBoardList> list = SysopsList(ARun);
  if (!list || list->SameBoards(ARun.Boards)) return;
  list->Stamp = std::max(EpochSeconds(), ARun.Boards.Stamp + 1);
  TLeagueChanges changes;
  changes.PutFile(ARun.League.Boards(), BoardListText(*list));
  // Each change goes as news of its own: a board that applies a newer list
  // before an older one still tells every change once.
  std::vector<TRecord> records = BoardListRecords(*list);
  for (const std::string& line : BoardChangeNews(ARun.Boards, *list)) {
    records.push_back({"NEWS", {line}});
    changes.NewsLines.push_back(LeagueNewsLine(line));
  }
  for (const TLeagueBoard& board : list->Boards) {
    if (board.Number == ARun.Me()) continue;
    for (const TRecord& record : records) changes.Send(board.Number, record);
  }
  TLeagueState next = ARun.State;
  for (const TLeagueBoard& board : list->Boards) next.BoardsSeen.insert(board.Number);
  {
    // Held from reading the attackers' records of marches that come home.
    TPlayersLock lock(ARun.Dirs.Players);
    ReturnMarchesFromBoardsGone(ARun, *list, changes);
    CommitLeagueChanges(ARun, lock, changes, next);
  }
  WriteLeagueLines(ARun, changes);
  MaintLog("The list of boards changed: " + std::to_string(list->Boards.size()) +
           " boards; sent to every board.");
}
