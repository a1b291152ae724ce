#include "leaguerun/league_commit.h"

#include <map>
#include <memory>

#include "league/outbox.h"
#include "leaguerun/league_store.h"
#include "maint/maint_log.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "rules/commit_journal.h"
#include "rules/news.h"

namespace {

// The outbox entries of the records caused, one an entry per destination.
std::vector<std::pair<std::string, std::string>> OutboxFiles(const TLeagueRun& ARun,
                                                             const TLeagueChanges& AChanges) {
  std::map<int32_t, std::vector<TRecord>> byDestination;
  for (const auto& [destination, record] : AChanges.Outgoing) {
    byDestination[destination].push_back(record);
  }
  std::vector<std::pair<std::string, std::string>> files;
  for (const auto& [destination, records] : byDestination) {
    files.emplace_back(NewOutboxEntryPath(ARun.League, destination), OutboxEntryText(records));
  }
  return files;
}

}  // namespace

void CommitLeagueChanges(TLeagueRun& ARun, const TLeagueChanges& AChanges,
                         const TLeagueState& ANewState) {
  std::vector<std::unique_ptr<TStagedReplacement>> staged;
  TCommit commit(ARun.Dirs.Players);
  auto put = [&](const std::string& APath, const std::string& AContents) {
    staged.push_back(std::make_unique<TStagedReplacement>(APath, AContents));
    commit.PutFile(APath, *staged.back());
  };
  for (const TFileChange& change : AChanges.Files) {
    if (change.Contents) {
      put(change.Path, *change.Contents);
    } else {
      commit.RemoveFile(change.Path);
    }
  }
  for (const auto& [path, text] : OutboxFiles(ARun, AChanges)) put(path, text);
  put(ARun.League.State(), LeagueStateText(ANewState));
  {
    TPlayersLock lock(ARun.Dirs.Players);
    commit.Apply();
  }
  ARun.State = ANewState;
  for (const TFileChange& change : AChanges.Files) {
    if (change.Path == ARun.League.Boards()) LoadHeldBoards(ARun);
  }
  for (const std::string& line : AChanges.LogLines) MaintLog(line);
}

void WriteLeagueNews(const TLeagueRun& ARun, const std::vector<std::string>& ALines) {
  for (const std::string& line : ALines) {
    if (!AppendToNews(ARun.Dirs.Data, "|0C" + Timestamp() + " |03" + line)) {
      MaintLogError("the news could not take: " + line);
    }
  }
}
