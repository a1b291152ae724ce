// A lock on a file kept for nothing else: an exclusive flock, tried once or
// waited for. The file is opened for reading only, so a process of another
// user of the group can lock a file the first user created. The lock goes
// with the process, so a killed one leaves none behind.
#pragma once
#include <string>

#include "platform/fd.h"

class TFileLock {
 public:
  enum TState { Held, Busy, Unavailable };
  // Try: Busy at once when another holds the lock. Wait: until it is free.
  enum TWaiting { Try, Wait };

  // Opens the file at APath, creating it when missing, and takes the lock.
  // A new file is made readable by everyone whatever the umask: it stays
  // empty, and another user's process must be able to open it to lock it.
  explicit TFileLock(const std::string& APath, TWaiting AWaiting = Try);
  TFileLock(const TFileLock&) = delete;
  TFileLock& operator=(const TFileLock&) = delete;

  // Held: this object holds the lock until it ends. Busy: another holds it.
  // Unavailable: the file could not be opened or locked (Error() says why).
  TState State() const { return FState; }
  // The errno of the failure when not Held.
  int Error() const { return FError; }

 private:
  TFd FFd;
  TState FState = Unavailable;
  int FError = 0;
};
