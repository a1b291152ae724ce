// Every file-system call the program makes, behind one interface so tests
// can put a faulty disk in their place: a full disk, an
// input/output error, a short write, a rename that fails. Each call works
// as the system call it is named after: -1 (or a short count) with errno
// set on failure. Every call names the path it concerns, so a fault can be
// aimed at one file.
#pragma once
#include <sys/stat.h>
#include <sys/types.h>

#include <string>
#include <vector>

struct TFileSystem {
  virtual ~TFileSystem() = default;

  virtual int Open(const std::string& APath, int AFlags, mode_t AMode);
  virtual ssize_t Write(int AFd, const void* ABuf, size_t ACount, const std::string& APath);
  // fsync
  virtual int Flush(int AFd, const std::string& APath);
  virtual int Rename(const std::string& AFrom, const std::string& ATo);
  virtual int Link(const std::string& AFrom, const std::string& ATo);
  virtual int Unlink(const std::string& APath);
  // flock
  virtual int Lock(int AFd, int AOperation, const std::string& APath);
  // The names in a directory, "." and ".." left out.
  virtual int List(const std::string& ADir, std::vector<std::string>& ANames);
  // stat: symbolic links followed.
  virtual int Stat(const std::string& APath, struct stat& AStat);
  // ftruncate
  virtual int Truncate(int AFd, off_t ASize, const std::string& APath);
  virtual ssize_t Read(int AFd, void* ABuf, size_t ACount, const std::string& APath);
  virtual int Fstat(int AFd, struct stat& AStat, const std::string& APath);
  // stat of the path itself: a symbolic link is not followed.
  virtual int Lstat(const std::string& APath, struct stat& AStat);
  // readlink: the bytes of the link's target, not terminated.
  virtual ssize_t ReadLink(const std::string& APath, char* ABuf, size_t ASize);
  // mkdir
  virtual int MakeDir(const std::string& APath, mode_t AMode);
  // fchown
  virtual int Chown(int AFd, uid_t AOwner, gid_t AGroup, const std::string& APath);
  // fchmod
  virtual int Chmod(int AFd, mode_t AMode, const std::string& APath);
  // access: whether this user may read, write or search the path.
  virtual int Access(const std::string& APath, int AMode);
};

// The file system every module uses: the real one unless a test installed
// another.
TFileSystem& FileSystem();

// Puts AFs in place of the file system while it lives; the one before comes
// back when it ends.
class TScopedFileSystem {
 public:
  explicit TScopedFileSystem(TFileSystem& AFs);
  ~TScopedFileSystem();
  TScopedFileSystem(const TScopedFileSystem&) = delete;
  TScopedFileSystem& operator=(const TScopedFileSystem&) = delete;

 private:
  TFileSystem* FBefore;
};
