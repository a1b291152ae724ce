// The door kit's session state, which every part of the kit reads: who the
// caller is and how to reach them, how the session runs, the last key, and
// whether the console or a socket carries the call.
#pragma once
#include <cstdint>
#include <string>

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

extern TDoorDropInfo DoorDropInfo;
extern TDoorSession DoorSession;
extern TDoorLastKey DoorLastKey;
extern std::string DoorProgramNameAndVersion;
// Console mode (true) or socket mode (false).
extern bool StdIO;

// The door was started with no way to reach a caller: the player is at the
// console.
bool DoorLocalMode();
void SetDoorLocalMode(bool ALocal);
