// File helpers shared by every module: the file operations
// (platform/file_ops.h), the error log (platform/error_log.h) and the change
// of a shared file under its directory's lock.
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "platform/error_log.h"
#include "platform/file_ops.h"

// A shared file's content; nothing when there is no such file.
using TFileContent = std::optional<std::string>;

// Changes a shared file as one step under the lock of its directory, with the
// slow part, writing the new content and flushing it to disk, done before the
// lock is taken. AChange gets the file's content and gives the new content, or
// nothing to leave the file as it is; it must depend on its argument alone, as
// it may run twice. Under the lock the new file takes the old one's place only
// when the old one still holds what AChange was given; otherwise AChange runs
// again, under the lock, on what the file holds then. Other nodes so wait for
// a read and a rename, never for a disk flush. Throws EFileError.
void ChangeFile(const std::string& path,
                const std::function<TFileContent(const TFileContent&)>& change);
