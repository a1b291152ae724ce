// The small dialogues every command uses.
#pragma once
#include <cstdint>
#include <string>

#include "doorkit/caller_terminal.h"

// One-key yes/no question; any key but Y or N gives the default.
bool Confirm(TTerminal& ATerm, const std::string& APrompt, bool ADefaultYes);
// A number prompt; empty or unreadable input gives the default.
int64_t PromptForInt(TTerminal& ATerm, const std::string& APrompt, int64_t ADefault);

// Reads one key, passing over cursor and function keys: no prompt of the
// game uses them, and their codes are letters that would pick a choice.
char ReadPlainKey(TTerminal& ATerm);
// Reads one key (ReadPlainKey), upper-cased (ASCII), and echoes it with a
// line break.
char ReadCommandKey(TTerminal& ATerm);
// True for what a key prompt reads when no key was pressed: nothing, or a
// bare line end.
bool IsNoKey(char ACh);

// Reads an amount: the line editor with digits only, 12 wide, white on black.
std::string InputDigits(TTerminal& ATerm);
// An amount read with InputDigits; blank or unreadable gives ADefault.
int64_t ReadAmount(TTerminal& ATerm, int64_t ADefault);
