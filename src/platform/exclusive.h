// Creating a file only when no file of that name exists yet.
#pragma once
#include <string>

// Creates the file at path holding content, unless the name is taken
// already: then returns false and leaves the existing file alone. A reader
// sees either no file or the whole content: it is written to a temporary
// file in the same directory first and linked into place. On a file system
// without hard links the file is created exclusively and written directly.
// The new file gets the permissions the process's umask allows. Creates
// missing directories. Throws EFileError on any other failure.
bool CreateFileExclusive(const std::string& path, const std::string& content);
