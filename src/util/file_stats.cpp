/*
 * Helpers for the server statistics. Each answers with a fallback instead of failing: a text for a
 * file's size, and a count of a directory's files.
 */
#include "util/file_stats.h"

#include <optional>
#include <vector>

#include "platform/file_info.h"
#include "platform/files.h"
#include "rules/names.h"

std::string FileSizeOrDash(const std::string& APath) {
  if (!FileExists(APath)) return "(absent)";
  const std::optional<int64_t> size = ReadableSize(APath);
  // An existing file that cannot be read gets its own text, apart from a missing one.
  if (!size) return "(unreadable)";
  return std::to_string(*size) + " bytes";
}

int32_t CountFilesInDir(const std::string& ADir) {
  std::vector<std::string> names;
  if (!ListNames(ADir, names)) return 0;
  int32_t count = 0;
  for (const std::string& name : names) {
    // Each entry is checked by its full path, so subdirectories are left out and never entered.
    if (name[0] != '.' && !DirectoryExists(JoinPath(ADir, name))) ++count;
  }
  return count;
}
