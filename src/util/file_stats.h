// File counts and sizes for the utility's server statistics.
#pragma once
#include <cstdint>
#include <string>

// "(absent)" when there is no such file, "(unreadable)" when it cannot be
// opened for reading, else its size as "<n> bytes".
std::string FileSizeOrDash(const std::string& APath);

// The entries of a directory that are not directories themselves, hidden
// ones (a leading ".") left out; subdirectories are not entered. 0 when the
// directory does not exist or cannot be listed.
int32_t CountFilesInDir(const std::string& ADir);
