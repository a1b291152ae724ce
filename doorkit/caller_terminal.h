// The caller's terminal as the game's features see it: text out (with pipe
// and backtick colour codes), a key or a line in, the caller's time and
// terminal kind. A feature is handed one and reaches nothing else of the
// door kit; tests hand it one over a scripted transport.
#pragma once
#include <cstdint>
#include <string>

// A key as the caller pressed it: a character, or with Extended the scan
// code of a cursor or function key.
struct TKey {
  char Ch = 0;
  bool Extended = false;
};

// Character sets for the line editor: every printable character, letters,
// digits, and what a file name may hold.
extern const std::string kDoorInputCharsAll;
extern const std::string kDoorInputCharsAlpha;
extern const std::string kDoorInputCharsNumeric;
extern const std::string kDoorInputCharsFilename;

// What the line editor accepts and shows (see DoorInput).
struct TLineRequest {
  std::string Default;
  std::string Allowed;
  char PasswordChar = 0;
  uint8_t VisibleLength = 0;
  uint8_t MaxLength = 0;
  uint8_t Attr = 7;
};

class TTerminal {
 public:
  virtual ~TTerminal() = default;

  virtual void Write(const std::string& AText) = 0;
  virtual void WriteLn(const std::string& AText = std::string()) = 0;
  virtual void ClrScr() = 0;
  // Sends a text file line by line; no line break after the last line.
  virtual void DisplayFile(const std::string& APath) = 0;
  // Sends whatever output is held back.
  virtual void Flush() = 0;

  // Waits for the next key (the kit's periodic checks run meanwhile).
  virtual TKey ReadKey() = 0;
  // The line editor: what the caller typed, within the request's limits.
  virtual std::string ReadLine(const TLineRequest& ARequest) = 0;

  // The caller is still connected.
  virtual bool Carrier() = 0;
  // Seconds of the caller's time left in this call.
  virtual int32_t SecondsLeft() = 0;
  // The terminal takes ANSI colour and cursor sequences.
  virtual bool HasAnsi() = 0;
  // The caller's node number.
  virtual int32_t Node() = 0;
  // A line for the sysop at the local console while a caller is on the
  // socket (nothing in console mode, where the console is the caller's).
  virtual void SysopNotice(const std::string& ALine) = 0;
};
