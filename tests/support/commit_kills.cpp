/*
 * A fresh game of two realms is written, then a forked child does a battle or an execution through
 * a file system that ends the process just before its Nth call of one kind. The parent reads both
 * records back and counts the run as old, new or torn. For each kind of call, N rises from 1 until
 * the child finishes without being ended, since from then on the deed makes no further such call.
 */
#include "support/commit_kills.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "platform/files.h"
#include "platform/fs_faults.h"
#include "rules/names.h"
#include "rules/player.h"
#include "rules/record_store.h"

namespace {

namespace fs = std::filesystem;

const std::string kAttacker = "Attacker";
const std::string kDefender = "Defender";
// The battle moves all 490 of the defender's acres, so a new pair reads 5490 and 0; an execution
// leaves 5490 and no defender.
constexpr int64_t kAttackerAcres = 5000, kDefenderAcres = 490;

struct TGame {
  std::string Players, Data;
};

TVarkandPlayer Realm(const std::string& AName, int64_t AAcres) {
  TVarkandPlayer p;
  InitNewPlayer(p);
  p.Name = AName;
  p.FirstPlay = "Jan 02";
  p.LastPlay = "Dec 14 348";
  p.LastTime = " 3:09PM";
  p.Stats.Acres = AAcres;
  return p;
}

TGame FreshGame(const std::string& AWorkDir) {
  // Emptied first, so each run judges only what its own deed left.
  fs::remove_all(AWorkDir);
  const TGame game{AWorkDir + "/players/", AWorkDir + "/data/"};
  SavePlayer(game.Players, Realm(kAttacker, kAttackerAcres));
  SavePlayer(game.Players, Realm(kDefender, kDefenderAcres));
  SaveRoster(game.Data, {kAttacker, kDefender});
  return game;
}

// The deed as a door does it: true when the store says it stands.
bool Deed(TCommitKind AKind, const TGame& AGame) {
  const TRecordStore store(AGame.Players);
  TPlayerRecord attacker, defender;
  if (!store.Load(kAttacker, attacker).Ok() || !store.Load(kDefender, defender).Ok()) return false;
  if (AKind == TCommitKind::Execution) {
    // The execution adds the defender's acres to the attacker and removes the defender in one
    // SaveAndRemove call.
    attacker.P.Stats.Acres += kDefenderAcres;
    return store.SaveAndRemove(attacker, kDefender, AGame.Data).Ok();
  }
  // A battle changes both records, so both go through one SavePair call.
  attacker.P.Stats.Acres += kDefenderAcres;
  ++attacker.P.Stats.FightsWon;
  defender.P.Stats.Acres -= kDefenderAcres;
  ++defender.P.Stats.FightsLost;
  return store.SavePair(attacker, defender).Ok();
}

// The child's exit code: 0 the deed stood, 1 it failed, kFsCrashExit killed.
int RunDeedDying(TCommitKind AKind, const TGame& AGame, TFsOp AOp, int ANth) {
  const pid_t child = ::fork();
  // The faulty file system is set up only in the child, so the parent's reads in Judge use the
  // real one; _exit leaves without running the forked copy's exit handlers.
  if (child == 0) {
    TFaultyFileSystem dying;
    TFsFault fault;
    fault.Op = AOp;
    fault.Nth = ANth;
    fault.Crash = true;
    dying.Add(fault);
    TScopedFileSystem scoped(dying);
    ::_exit(Deed(AKind, AGame) ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  // A child ended by a signal rather than an exit gives -1, which the loop records as a failed
  // deed.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool OnRoster(const TGame& AGame, const std::string& AName) {
  const std::vector<std::string> roster = LoadRoster(AGame.Data);
  return std::find(roster.begin(), roster.end(), AName) != roster.end();
}

// Judges the pair once the next taker of the players' lock has been.
void Judge(TCommitKind AKind, const TGame& AGame, const std::string& ARun, TCommitKills& ATally) {
  const TRecordStore store(AGame.Players);
  TPlayerRecord attacker, defender;
  const bool attackerRead = store.Load(kAttacker, attacker).Ok();
  const bool defenderThere = store.Load(kDefender, defender).Ok();
  const int64_t gained = attacker.P.Stats.Acres - kAttackerAcres;
  // Old means no acres gained with the defender still at 490; new means 490 gained and the
  // defender at 0 after a battle, or gone from both store and roster after an execution.
  bool isOld = attackerRead && gained == 0 && defenderThere;
  bool isNew = attackerRead && gained == kDefenderAcres;
  if (AKind == TCommitKind::Execution) {
    isOld = isOld && OnRoster(AGame, kDefender);
    isNew = isNew && !defenderThere && !OnRoster(AGame, kDefender);
  } else {
    isOld = isOld && defender.P.Stats.Acres == kDefenderAcres;
    isNew = isNew && defenderThere && defender.P.Stats.Acres == 0;
  }
  // A commit journal still on disk makes the run torn even when the figures look whole.
  if (FileExists(JoinPath(AGame.Players, kCommitJournalFile))) isOld = isNew = false;
  ++ATally.Runs;
  ATally.Old += isOld;
  ATally.New += isNew;
  if (isOld || isNew) return;
  ATally.Torn.push_back(ARun + ": attacker gained " + std::to_string(gained) + " acres, defender " +
                        (defenderThere ? "holds " + std::to_string(defender.P.Stats.Acres)
                                       : std::string("is gone")));
}

}  // namespace

TCommitKills KillCommitAtEveryStep(TCommitKind AKind, const std::string& AWorkDir) {
  TCommitKills tally;
  for (TFsOp op : {TFsOp::Write, TFsOp::Flush, TFsOp::Rename, TFsOp::Link, TFsOp::Unlink}) {
    for (int nth = 1;; ++nth) {
      const TGame game = FreshGame(AWorkDir);
      const int exit = RunDeedDying(AKind, game, op, nth);
      const std::string run = std::string("killed at ") + FsOpName(op) + " " + std::to_string(nth);
      // A deed that fails without being ended is torn too, and the pair is still judged.
      if (exit != 0 && exit != kFsCrashExit) tally.Torn.push_back(run + ": the deed failed");
      Judge(AKind, game, run, tally);
      // The first N that lets the child finish ends this kind of call.
      if (exit != kFsCrashExit) break;  // the deed made no more such calls
    }
  }
  return tally;
}
