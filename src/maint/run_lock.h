// Keeps two runs of one kind from working at once: two maintenance runs (a
// slow run and the next day's, or the scheduler's and a sysop's by hand), or
// two league runs (the timer's and the mailer's hook on arrival).
//
// A run lock is an exclusive flock on a hidden file in the data directory,
// one a kind of run (MAINT_LOCK_FILE, LEAGUE_LOCK_FILE). Not the directory
// itself: the nodes lock the directory for their short appends and rewrites,
// and a run must not mistake one of those for another run. The leading dot
// and lower-case names keep them apart from every file the game names. The
// lock (platform/file_lock.h) goes with the process, so a killed run leaves
// none behind.
#pragma once
#include <optional>
#include <string>

#include "platform/file_lock.h"

// The lock files in the data directory.
extern const char* const MAINT_LOCK_FILE;   // maintenance runs
extern const char* const LEAGUE_LOCK_FILE;  // league runs, and maintenance's round reset

class TRunLock {
 public:
  enum TState { Held, Busy, Unavailable };

  // Takes the lock AFileName in ADataDir: tried once, or waited for.
  TRunLock(const std::string& ADataDir, const char* AFileName,
           TFileLock::TWaiting AWaiting = TFileLock::Try);
  TRunLock(const TRunLock&) = delete;
  TRunLock& operator=(const TRunLock&) = delete;

  // Held: this run may work. Busy: another run holds the lock.
  // Unavailable: the lock file could not be opened or locked (Why() says why).
  TState State() const { return FState; }
  const std::string& Why() const { return FWhy; }

 private:
  std::optional<TFileLock> FLock;
  TState FState = Unavailable;
  std::string FWhy;
};
