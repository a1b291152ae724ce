// A battle's and an execution's commit killed at each of its file-system
// changes in turn: a child process makes the commit through a file system
// that ends it, as a kill would, just before its Nth write, flush, rename,
// link or unlink; then the next taker of the players' lock finishes what it
// left, and the pair is judged. Both records old or both new; anything else
// is a torn pair.
#pragma once
#include <string>
#include <vector>

enum class TCommitKind { Battle, Execution };

struct TCommitKills {
  int Runs = 0, Old = 0, New = 0;
  std::vector<std::string> Torn;  // what each torn run found
};

// Works in AWorkDir (made when missing, emptied run by run).
TCommitKills KillCommitAtEveryStep(TCommitKind AKind, const std::string& AWorkDir);
