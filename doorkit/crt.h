// The local console: the raw keyboard, the kit's own local messages, and
// the signals that end a door like a hang-up.
#pragma once
#include <cstdint>
#include <string>

#include "doorkit/transport.h"

// Writes bytes straight to standard output (the local console).
void ConsoleWrite(const std::string& bytes);

// The kit's own messages on the local console (usage screen, start-up
// failures, dropped carrier). Colour and clear-screen sequences are left out
// when standard output is not a terminal, so a log file gets plain lines.
class TLocalConsole {
 public:
  void Write(const std::string& AText);
  void ClrScr();
  // The local console's colour (the door tracks the attribute itself).
  void SetColour(uint8_t AAttr);
  // A person can read the local console (standard output is a terminal).
  bool IsTerminal() const;
  // Tests: the messages are appended to *ACapture instead (nullptr: stdout).
  void CaptureInto(std::string* ACapture) { FCapture = ACapture; }

 private:
  std::string* FCapture = nullptr;
};

// Keys from standard input. When it is a terminal it is switched to raw mode
// without echo the first time keys are read, and put back by an exit action
// (the terminal's mode belongs to the process, not to one door).
// With translation on (a person at the local keyboard) cursor keys, sent by
// the terminal as ESC [ A..D or ESC O A..D, arrive as a zero byte and the PC
// scan code: up 'H', down 'P', right 'M', left 'K'; other escape sequences
// of function keys are dropped. With translation off (a BBS drives standard
// input) bytes arrive as they come. Output goes to standard output.
class TConsoleTransport final : public TDoorTransport {
 public:
  void Send(const std::string& bytes) override;
  bool CharAvail() override;
  uint8_t ReadChar() override;
  void WaitForInput(int64_t ms) override;
  bool Carrier() override;
  void SetKeyTranslation(bool AOn) { FTranslate = AOn; }

 private:
  // Appends what standard input has now; false at its end or on an error.
  bool ReadChunk(std::string& into);
  void Fill();

  std::string FKeys;  // key bytes not handed out yet
  size_t FPos = 0;
  bool FEof = false;
  bool FTranslate = true;
};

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

// The PC scan code of a cursor key from the last byte of its ANSI sequence
// ("A" up gives "H", "B" down "P", "C" right "M", "D" left "K"); 0 for others.
char CursorScanCode(char AFinal);
