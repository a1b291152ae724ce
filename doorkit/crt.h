// The local console: the raw keyboard, the kit's own local messages, and
// the signals that end a door like a hang-up.
#pragma once
#include <cstdint>
#include <string>

// Writes bytes straight to standard output (the local console).
void ConsoleWrite(const std::string& bytes);

// The kit's own messages on the local console (usage screen, start-up
// failures, dropped carrier). Colour and clear-screen sequences are left out
// when standard output is not a terminal, so a log file gets plain lines.
void LocalWrite(const std::string& text);
void LocalClrScr();
// Sets the tracked attribute and the local console's colour.
void LocalTextAttr(uint8_t AAttr);
// A person can read the local console (standard output is a terminal).
bool LocalConsoleIsTerminal();
// Tests: local messages are appended to *capture instead (nullptr: stdout).
void SetLocalConsoleCapture(std::string* capture);

// Keys from standard input. When it is a terminal it is switched to raw mode
// without echo the first time keys are read, and put back by an exit action.
// With translation on (a person at the local keyboard) cursor keys, sent by
// the terminal as ESC [ A..D or ESC O A..D, arrive as a zero byte and the PC
// scan code: up 'H', down 'P', right 'M', left 'K'; other escape sequences
// of function keys are dropped. With translation off (a BBS drives standard
// input) bytes arrive as they come.
void SetConsoleKeyTranslation(bool AOn);
// The key bytes a chunk read from a terminal gives with translation on.
std::string TranslateConsoleKeys(const std::string& raw);

// SIGHUP, SIGTERM and SIGINT are remembered instead of ending the process,
// so the door ends at its next wait through the hang-up path; SIGPIPE is
// ignored, so writing to a caller who has gone fails quietly.
void CatchConnectionSignals();
// Default signal dispositions back, nothing pending (tests).
void ReleaseConnectionSignals();
bool HangupSignalPending();
// Becomes readable when a hang-up signal arrives (-1 before any is caught),
// so a wait in poll() wakes for it.
int HangupSignalFd();

// Makes sure the exit actions also run when main() returns normally.
void RunExitActionsAtExit();

// Forgets buffered keys and the end of input, terminal put back (tests).
void ConsoleResetState();

// The PC scan code of a cursor key from the last byte of its ANSI sequence
// ("A" up gives "H", "B" down "P", "C" right "M", "D" left "K"); 0 for others.
char CursorScanCode(char AFinal);
