// The door: one call's connection and everything the kit keeps about it
// (who the caller is and how to reach them, how the session runs, the last
// key, whether the console or a socket carries the call, and each unit's
// own state). The program owns it and hands it to the kit's functions; a
// test builds a fresh one over a scripted transport.
#pragma once
#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "doorkit/comm.h"
#include "doorkit/crt.h"
#include "doorkit/text_attr.h"
#include "doorkit/transport.h"
#include "platform/clock.h"

enum TDoorEmulationType : uint8_t { etANSI = 0, etASCII = 1 };

// Who the caller is and how to reach them.
struct TDoorDropInfo {
  int32_t Access = 0;
  std::string Alias;
  std::string AliasOrRealName;
  int32_t Baud = 0;
  bool Clean = false;
  int32_t ComNum = 0;   // -1: standard input and output carry the connection
  uint8_t ComType = 0;  // 0 local, 1 serial, 2 telnet socket
  TDoorEmulationType Emulation = etANSI;
  bool Fairy = false;
  int32_t MaxSeconds = 3600;
  int32_t Node = 0;
  std::string RealName;
  std::string RealNameOrAlias;
  int32_t RecPos = 0;
};

struct TDoorSession {
  bool DoIdleCheck = true;
  bool Events = false;  // periodic checks run (socket mode only)
  TDateTime EventsTime{};
  int32_t MaxIdle = 300;
  bool PipeWrite = true;
  bool GravWrite = false;
  TDateTime TimeOn{};
};

enum TDoorLastKeyType : uint8_t { lkNone = 0, lkSysop = 1, lkUser = 2 };

struct TDoorLastKey {
  char Ch = 0;
  bool Extended = false;
  TDoorLastKeyType Location = lkNone;
  TDateTime Time{};
};

// The kit's own name and version, until the program gives its own.
inline constexpr const char* kDoorKitVersion = "Threshkit v13.09.02";

// What draws the caller's line again when a warning has taken it: the line
// editor, while it waits for keys. While none is set the line is sent again
// as it was.
class TDoorLineRedraw {
 public:
  virtual void Redraw() = 0;

 protected:
  ~TDoorLineRedraw() = default;
};

// What the keyboard keeps between keys.
struct TDoorKeyState {
  // A byte read while decoding an escape sequence that belongs to the next key.
  std::optional<uint8_t> HeldByte;
  // The warnings given: the idle one for the key whose time it counted from,
  // the time ones down to the smallest threshold passed (INT32_MAX: none).
  std::optional<int64_t> IdleWarnedForKey;
  int32_t TimeWarnedAt = INT32_MAX;
  // What draws the line being edited again after a warning, if a line is.
  TDoorLineRedraw* LineRedraw = nullptr;
};

// The caller's screen as far as the kit follows it.
struct TDoorScreen {
  // What was sent since the last line break or clear screen.
  std::string Line;
  TTextAttr Attr;
};

class TDoorHandlers;

class TDoor {
 public:
  // A door on the local console until start-up connects the caller.
  TDoor() = default;
  // A door over another transport (tests: a scripted one).
  explicit TDoor(TDoorTransport& ATransport) : FTransport(&ATransport) {}
  // Takes back the socket's exit action, should it still be registered.
  ~TDoor();
  TDoor(const TDoor&) = delete;
  TDoor& operator=(const TDoor&) = delete;

  TDoorDropInfo DoorDropInfo;
  TDoorSession DoorSession;
  TDoorLastKey DoorLastKey;
  std::string DoorProgramNameAndVersion = kDoorKitVersion;
  // Console mode (true) or socket mode (false).
  bool StdIO = true;
  // The door was started with no way to reach a caller: the player is at
  // the console.
  bool LocalMode = false;
  // The command line as the program received it (argument 0 is the program).
  std::vector<std::string> CommandLine;
  // What the program does where the kit cannot decide (nullptr: the kit's
  // defaults); not owned.
  TDoorHandlers* Handlers = nullptr;

  TDoorComm Comm;
  TConsoleTransport Console;
  TLocalConsole Local;
  TDoorKeyState Keys;
  TDoorScreen Screen;
  // The socket's exit action while it is registered (0: none).
  int SocketExitAction = 0;

  // The transport in use: the console unless start-up or a test picked
  // another.
  TDoorTransport& Transport() { return FTransport ? *FTransport : Console; }
  // Installs a transport (not owned); nullptr puts the console back.
  void SetTransport(TDoorTransport* ATransport) { FTransport = ATransport; }

 private:
  TDoorTransport* FTransport = nullptr;
};
