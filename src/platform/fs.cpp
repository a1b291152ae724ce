/*
 * Forwards each file-system call to the matching system call through TFileSystem, and keeps the
 * one process-wide pointer that FileSystem() reads. The pointer starts at a single real instance.
 * TScopedFileSystem swaps it for its own lifetime and puts the previous one back, so nested scopes
 * must end in the reverse order of their making. The path arguments of Write, Flush, Lock and the
 * other descriptor calls are ignored here; only overrides use them.
 */
#include "platform/fs.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace {

TFileSystem& RealFileSystem() {
  static TFileSystem real;
  return real;
}

// Returned by reference so that TScopedFileSystem can reassign it. The static is set on first use,
// which creates the real instance first.
TFileSystem*& Installed() {
  static TFileSystem* fs = &RealFileSystem();
  return fs;
}

}  // namespace

int TFileSystem::Open(const std::string& APath, int AFlags, mode_t AMode) {
  int fd;
  // Only open is retried when a signal interrupts it; every other call hands EINTR back to its
  // caller as -1.
  do {
    fd = ::open(APath.c_str(), AFlags, AMode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

ssize_t TFileSystem::Write(int AFd, const void* ABuf, size_t ACount, const std::string&) {
  return ::write(AFd, ABuf, ACount);
}

int TFileSystem::Flush(int AFd, const std::string&) {
  return ::fsync(AFd);
}

int TFileSystem::Rename(const std::string& AFrom, const std::string& ATo) {
  return ::rename(AFrom.c_str(), ATo.c_str());
}

int TFileSystem::Link(const std::string& AFrom, const std::string& ATo) {
  return ::link(AFrom.c_str(), ATo.c_str());
}

int TFileSystem::Unlink(const std::string& APath) {
  return ::unlink(APath.c_str());
}

int TFileSystem::Lock(int AFd, int AOperation, const std::string&) {
  return ::flock(AFd, AOperation);
}

int TFileSystem::List(const std::string& ADir, std::vector<std::string>& ANames) {
  DIR* dir = ::opendir(ADir.c_str());
  if (!dir) return -1;
  // Cleared only after the directory opened, so a failure leaves ANames as it was.
  ANames.clear();
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") ANames.push_back(name);
  }
  ::closedir(dir);
  return 0;
}

int TFileSystem::Stat(const std::string& APath, struct stat& AStat) {
  return ::stat(APath.c_str(), &AStat);
}

int TFileSystem::Truncate(int AFd, off_t ASize, const std::string&) {
  return ::ftruncate(AFd, ASize);
}

ssize_t TFileSystem::Read(int AFd, void* ABuf, size_t ACount, const std::string&) {
  return ::read(AFd, ABuf, ACount);
}

int TFileSystem::Fstat(int AFd, struct stat& AStat, const std::string&) {
  return ::fstat(AFd, &AStat);
}

int TFileSystem::Lstat(const std::string& APath, struct stat& AStat) {
  return ::lstat(APath.c_str(), &AStat);
}

ssize_t TFileSystem::ReadLink(const std::string& APath, char* ABuf, size_t ASize) {
  return ::readlink(APath.c_str(), ABuf, ASize);
}

int TFileSystem::MakeDir(const std::string& APath, mode_t AMode) {
  return ::mkdir(APath.c_str(), AMode);
}

int TFileSystem::Chown(int AFd, uid_t AOwner, gid_t AGroup, const std::string&) {
  return ::fchown(AFd, AOwner, AGroup);
}

int TFileSystem::Chmod(int AFd, mode_t AMode, const std::string&) {
  return ::fchmod(AFd, AMode);
}

int TFileSystem::Access(const std::string& APath, int AMode) {
  return ::access(APath.c_str(), AMode);
}

TFileSystem& FileSystem() {
  return *Installed();
}

TScopedFileSystem::TScopedFileSystem(TFileSystem& AFs) : FBefore(Installed()) {
  Installed() = &AFs;
}

TScopedFileSystem::~TScopedFileSystem() {
  Installed() = FBefore;
}
