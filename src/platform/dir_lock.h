// An exclusive lock on a directory itself, for the read-modify-write of the
// files in it. No lock file is made, so the lock can never collide with or be
// taken for a file of any name, and it works in a directory another user of
// the group made as long as this process may read it.
//
// Lock order: a process that holds several of these locks at once takes them
// in this order only: the players directory, the data directory, the messages
// directory, the mail directory. Otherwise it holds one at a time. A lock is
// held for a short critical section and never while waiting for a key.
#pragma once
#include <string>

#include "platform/dir_flock.h"

// Takes the lock as TDirFlock does (platform/dir_flock.h). When the lock
// cannot be taken the work goes on unlocked (a lock is protection, not a
// precondition); the first such failure of the process goes to the error log
// (platform/error_log.h).
class TDirLock {
 public:
  explicit TDirLock(const std::string& ADirectory);
  TDirLock(const TDirLock&) = delete;
  TDirLock& operator=(const TDirLock&) = delete;

  // True when this object holds the lock (not when it is nested or failed).
  bool Held() const { return FLock.Held(); }

 private:
  TDirFlock FLock;
};
