// Where the web pages go: the WEBDIR key names a directory that any web
// server can serve as it is; empty (the default) writes no pages.
#pragma once
#include <string>

#include "rules/config.h"

inline constexpr const char* kWebDirKey = "WEBDIR";

// The directory, with its trailing "/", read as the game's directories are
// (a relative one from AConfigDir, the configuration file's directory); ""
// when no pages are written.
std::string WebDirectoryOf(const TVarkandConfig& AConfig, const std::string& AConfigDir);

// Why the directory cannot take pages: "" when it is a directory, or when it
// is missing but its parent is one (the run creates it).
std::string WebDirectoryProblem(const std::string& ADir);

// Makes sure the directory is there: creates it when it is missing and its
// parent is a directory. Throws EVrkConfigError, naming the key, when it
// cannot be used or made.
void PrepareWebDirectory(const std::string& ADir);
