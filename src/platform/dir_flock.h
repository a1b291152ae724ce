// The exclusive lock on a directory itself (flock on the directory), which
// only hands back why it failed; TDirLock (platform/dir_lock.h) is the one
// callers take, which writes that failure down. See there for the lock order.
#pragma once
#include <sys/types.h>

#include <string>

#include "platform/fd.h"

// Takes the lock (waiting for other processes to let go of it), creating the
// directory first when it is missing. When the lock cannot be taken, Failure()
// says why and the work may go on unlocked. Within one process a second lock
// on a directory already locked by this process holds nothing and does not
// wait, so nested callers cannot deadlock themselves.
class TDirFlock {
 public:
  explicit TDirFlock(const std::string& ADirectory);
  ~TDirFlock();
  TDirFlock(const TDirFlock&) = delete;
  TDirFlock& operator=(const TDirFlock&) = delete;

  // True when this object holds the lock (not when it is nested or failed).
  bool Held() const { return FFd.Valid(); }
  bool Failed() const { return !FFailure.empty(); }
  // The system's reason the lock could not be taken; empty when it was (or
  // when an outer lock of this process holds the directory).
  const std::string& Failure() const { return FFailure; }

 private:
  TFd FFd;
  dev_t FDev = 0;  // which directory, for the process's own list of held locks
  ino_t FIno = 0;
  std::string FFailure;
};
