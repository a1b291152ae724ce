/*
 * Makes a packet's changes permanent as a single commit. Every ruler record, league file, outbox
 * entry and the new league state is staged as a replacement and registered in one TCommit on the
 * players directory, then applied at once. Only after Apply returns do the in-memory state, the
 * held board list and the standing flag follow, and the log lines are written. News, obituary and
 * feed lines are appended separately by WriteLeagueLines after the commit.
 */
#include "leaguerun/league_commit.h"

#include <map>
#include <memory>

#include "league/outbox.h"
#include "leaguerun/league_store.h"
#include "maint/maint_log.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "rules/commit_journal.h"
#include "rules/names.h"
#include "rules/player.h"
#include "rules/news.h"

namespace {

// The outbox entries of the records caused.
std::vector<std::pair<std::string, std::string>> OutboxFiles(const TLeagueRun& ARun,
                                                             const TLeagueChanges& AChanges) {
  std::vector<std::pair<std::string, std::string>> files;
  for (const TLeagueChanges::TOutgoing& entry : AChanges.Outgoing) {
    files.emplace_back(NewOutboxEntryPath(ARun.League, entry.Destination),
                       OutboxEntryText(entry.Records));
  }
  return files;
}

}  // namespace

void CommitLeagueChanges(TLeagueRun& ARun, const TPlayersLock&, const TLeagueChanges& AChanges,
                         const TLeagueState& ANewState) {
  // Each staged replacement is held through a unique_ptr so it stays at a fixed address while the
  // vector grows, because stage hands out references to it.
  std::vector<std::unique_ptr<TStagedReplacement>> staged;
  TCommit commit(ARun.Dirs.Players);
  auto stage = [&](const std::string& APath, const std::string& AContents) -> TStagedReplacement& {
    staged.push_back(std::make_unique<TStagedReplacement>(APath, AContents));
    return *staged.back();
  };
  for (const TPlayerChange& change : AChanges.Players) {
    if (change.Record) {
      commit.Put(change.Name, stage(PlayerFileName(ARun.Dirs.Players, change.Name),
                                    PlayerFileText(*change.Record)));
    } else {
      // A ruler who is removed is also taken off the roster within the same commit.
      commit.Remove(change.Name);
      commit.Unroster(ARun.Dirs.Data, change.Name);
    }
  }
  for (const TFileChange& change : AChanges.Files) {
    if (change.Contents) {
      commit.PutFile(change.Path, stage(change.Path, *change.Contents));
    } else {
      commit.RemoveFile(change.Path);
    }
  }
  // The outbox entries get their paths only here, so a failed commit leaves no entry behind.
  for (const auto& [path, text] : OutboxFiles(ARun, AChanges)) commit.PutFile(path, stage(path, text));
  // The state goes into the same commit as the changes, so the mark that a packet was applied can
  // never exist without what it changed.
  commit.PutFile(ARun.League.State(), stage(ARun.League.State(), LeagueStateText(ANewState)));
  commit.Apply();
  // This line is reached only when Apply returns. If Apply throws, ARun.State keeps its earlier
  // value.
  ARun.State = ANewState;
  for (const TFileChange& change : AChanges.Files) {
    // When a change touched the list of boards, the held list is reloaded so the rest of the run
    // sees it. A replaced standing marks the run for the web page.
    if (change.Path == ARun.League.Boards()) LoadHeldBoards(ARun);
    if (change.Path == ARun.League.Standing()) ARun.StandingChanged = true;
  }
  for (const std::string& line : AChanges.LogLines) MaintLog(line);
}

std::string LeagueNewsLine(const std::string& AText) {
  // The colour codes set the stamp and the text apart.
  return "|0C" + Timestamp() + " |03" + AText;
}

void WriteLeagueLines(const TLeagueRun& ARun, const TLeagueChanges& AChanges) {
  for (const std::string& line : AChanges.NewsLines) {
    if (!AppendToNews(ARun.Dirs.Data, line)) MaintLogError("the news could not take: " + line);
    if (!AppendTextToFile(ARun.League.News(), line)) {
      MaintLogError("the league's news could not take: " + line);
    }
  }
  for (const std::string& line : AChanges.DeathLines) {
    if (!AppendToDeaths(ARun.Dirs.Data, line)) MaintLogError("the obituaries could not take: " + line);
  }
  for (const auto& [ruler, line] : AChanges.FeedLines) {
    if (!AppendToPlayerFeed(ARun.Dirs.Messages, ruler, line)) {
      MaintLogError(ruler + "'s feed could not take: " + line);
    }
  }
}
