#include "platform/files.h"

#include <memory>

#include "platform/dir_lock.h"

namespace {

TFileContent CurrentContent(const std::string& path) {
  if (!SomethingAt(path)) return std::nullopt;
  return ReadFileBytes(path);
}

}  // namespace

void ChangeFile(const std::string& path,
                const std::function<TFileContent(const TFileContent&)>& change) {
  TFileContent seen;
  std::unique_ptr<TStagedReplacement> staged;
  try {
    seen = CurrentContent(path);
    const TFileContent wanted = change(seen);
    if (!wanted) return;
    staged = std::make_unique<TStagedReplacement>(path, *wanted);
  } catch (const EFileError&) {
    // The file went as it was read, or the disk refused: all is done again,
    // and any failure reported, under the lock.
  }
  TDirLock lock(DirectoryOf(path));
  const TFileContent now = CurrentContent(path);
  if (staged && now == seen) {
    staged->Commit();
    return;
  }
  const TFileContent again = change(now);
  if (again) WriteFileAtomic(path, *again);
}

