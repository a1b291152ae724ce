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
#include <sys/types.h>

#include <string>

#include "platform/fd.h"

// Takes the lock (waiting for other processes to let go of it), creating the
// directory first when it is missing. When the lock cannot be taken the work
// goes on unlocked (a lock is protection, not a precondition); the first such
// failure of the process goes to the error log (platform/files.h). Within one
// process a second
// lock on a directory already locked by this process holds nothing and does
// not wait, so nested callers cannot deadlock themselves.
class TDirLock {
 public:
  explicit TDirLock(const std::string& ADirectory);
  ~TDirLock();
  TDirLock(const TDirLock&) = delete;
  TDirLock& operator=(const TDirLock&) = delete;

  // True when this object holds the lock (not when it is nested or failed).
  bool Held() const { return FFd.Valid(); }

 private:
  TFd FFd;
  dev_t FDev = 0;  // which directory, for the process's own list of held locks
  ino_t FIno = 0;
};
