// Files in the older Ctrl-Y colour markup: Ctrl-Y, a letter and one
// parameter byte per command, turned into pipe colour codes.
#pragma once
#include <string>

#include "doorkit/caller_terminal.h"
#include "doorkit/keys.h"

extern const char* const kDefaultColor;

struct TPaletteEntry {
  char Key;
  const char* Attr;  // two hexadecimal digits, a pipe-code attribute
};

// The pipe-code attribute of a Ctrl-Y colour key; kDefaultColor when unknown.
std::string LookupColor(char AKey);
// Translates the markup; bytes outside it (pipe codes included) pass unchanged.
std::string RenderCtrlY(const std::string& AData);
// Shows a file in one write; a missing file shows nothing.
void DisplayCtrlYFile(TTerminal& ATerm, const std::string& APath);
