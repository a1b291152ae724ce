// Keeps two maintenance runs from working at once (a slow run and the next
// day's, or the scheduler's and a sysop's by hand).
//
// The lock is a non-blocking flock on the hidden file ".vrk-maint.lock" in
// the data directory. Not the directory itself: the nodes lock the directory
// for their short appends and rewrites, and a run must not mistake one of
// those for another run. Its leading dot and lower-case name keep it apart
// from every file the game names. The lock (platform/file_lock.h) goes with
// the process, so a killed run leaves none behind.
#pragma once
#include <optional>
#include <string>

#include "platform/file_lock.h"

class TMaintRunLock {
 public:
  enum TState { Held, Busy, Unavailable };

  explicit TMaintRunLock(const std::string& ADataDir);
  TMaintRunLock(const TMaintRunLock&) = delete;
  TMaintRunLock& operator=(const TMaintRunLock&) = delete;

  // Held: this run may work. Busy: another run holds the lock.
  // Unavailable: the lock file could not be opened or locked (Why() says why).
  TState State() const { return FState; }
  const std::string& Why() const { return FWhy; }

 private:
  std::optional<TFileLock> FLock;
  TState FState = Unavailable;
  std::string FWhy;
};

// The name of the lock file in the data directory.
extern const char* const MAINT_LOCK_FILE;
