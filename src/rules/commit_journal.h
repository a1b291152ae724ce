// Changes of several player files made as one. A battle saves two records, an
// execution deletes one realm, saves the other and takes the dead ruler off
// the roster: a process killed between those steps must leave them all done
// or none. The steps are written to a journal in the players directory
// (kCommitJournalFile), flushed to disk, before the first of them is carried
// out; once the journal is in place the change stands, and whoever takes the
// players directory's lock next (TPlayersLock: the record layer, maintenance)
// carries out what a killed process left undone. Every step may be done
// again safely:
//   put       a staged file (TStagedReplacement, written and flushed) renamed
//             into a player file's place; done when the staged file is gone
//   remove    a player file deleted, only while it is still the same file
//             (device and inode) it was when the journal was written
//   unroster  a name taken off the roster, only while it has no player file
//   putfile   a staged file renamed into place of any other file of the
//             game's directories (the league's bookkeeping); done when the
//             staged file is gone
//   removefile  a file of the game's directories deleted (gone is done)
// A journal that cannot be read whole is discarded (and logged): it was never
// put in place by a commit, which renames it there in one step. A step that
// fails while the process lives (a disk that refuses a rename) is no crash:
// the steps done before it are taken back from second names of the files
// kept beforehand, and the commit fails as a whole.
#pragma once
#include <string>
#include <vector>

#include "platform/dir_lock.h"
#include "platform/files.h"

// The players directory's lock, with any commit a killed process left in the
// directory finished first. Every taker of that lock takes it this way.
class TPlayersLock {
 public:
  explicit TPlayersLock(const std::string& APlayersDir);

 private:
  TDirLock FLock;
};

// One commit of several player files, built step by step and carried out by
// Apply while the caller holds the players directory's lock.
class TCommit {
 public:
  explicit TCommit(std::string APlayersDir);

  // Puts AStaged, staged for AName's player file, in its place.
  void Put(const std::string& AName, TStagedReplacement& AStaged);
  // Deletes AName's player file (which must exist now).
  void Remove(const std::string& AName);
  // Puts AStaged, staged for the file at APath (in a directory of the game's,
  // outside the players directory), in its place; the file may be new.
  void PutFile(const std::string& APath, TStagedReplacement& AStaged);
  // Deletes the file at APath when it is there.
  void RemoveFile(const std::string& APath);
  // Takes AName off the roster in ADataDir.
  void Unroster(const std::string& ADataDir, const std::string& AName);

  // Writes the journal and carries out the steps (a single step needs no
  // journal). Throws EFileError, with nothing done, when the journal cannot
  // be written or a step fails: the steps done before it are taken back.
  void Apply();

 private:
  struct TStep {
    std::string Kind;
    std::vector<std::string> Fields;
    TStagedReplacement* Staged = nullptr;
  };

  std::string FPlayersDir;
  std::vector<TStep> FSteps;
};

// Finishes a commit a killed process left in APlayersDir; the caller holds the
// directory's lock. Nothing to do when there is no journal.
void FinishLeftCommit(const std::string& APlayersDir);

// The hidden files a commit left in APlayersDir still needs (its staged
// files): the leftover sweep keeps them.
std::vector<std::string> FilesOfLeftCommit(const std::string& APlayersDir);
