// The door kit's state, start-up and shutdown. Output and input calls live in
// output.h and input.h; this header brings all three in.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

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

using TDoorProc = void (*)();
using TDoorMinutesProc = void (*)(uint8_t AMinutes);
using TDoorCLPProc = void (*)(char AKey, const std::string& AValue);

extern TDoorCLPProc DoorOnCLP;
extern TDoorProc DoorOnLocalLogin;
extern TDoorProc DoorOnUsage;
extern TDoorProc DoorOnHangup;
extern TDoorProc DoorOnTimeOut;
extern TDoorMinutesProc DoorOnTimeOutWarning;
extern TDoorProc DoorOnTimeUp;
extern TDoorMinutesProc DoorOnTimeUpWarning;

// The command line as the program received it (argument 0 is the program).
void DoorSetCommandLine(std::vector<std::string> args);
const std::vector<std::string>& DoorCommandLine();
// The file name part of argument 0 ("varkand" when there is none).
std::string DoorProgramFileName();

// What the command line asks of the kit. A switch is an argument of at least
// two characters starting with "-" or "/": its second character, upper-cased,
// is the letter and the rest its value.
struct TDoorSwitches {
  std::string DropFile;
  bool ForceStdIO = false;
  bool Local = true;
  // "-?", "/?", "-h" or "--help" was given.
  bool Help = false;
  int32_t Node = 0;
  int32_t Socket = -99;  // -1: an S value that is not a number
  // Switches the kit does not know, in order, for DoorOnCLP.
  std::vector<std::pair<char, std::string>> Others;
};

// Reads the switches of a command line (argument 0 is skipped). Touches no
// state and calls no hook, whatever the arguments.
TDoorSwitches ParseSwitches(const std::vector<std::string>& AArgs);
// The switches give no way to reach a caller: start-up would show the usage screen.
bool SwitchesGiveUsage(const TDoorSwitches& ASwitches);
// The switches name the connection (-N with -S) but no drop file says who
// the caller is.
bool SwitchesNameNoCaller(const TDoorSwitches& ASwitches);
// The usage screen's lines for the program named in argument 0.
std::vector<std::string> DoorUsageLines();

void DoorStartup();
void DoorShutdown();
void DoorClose(bool ADisconnect);
bool DoorOpenComm();
bool DoorCarrier();

void DefaultOnUsage();
void DefaultOnHangup();
void DefaultOnTimeOut();
void DefaultOnTimeUp();

// Puts every global of the kit back to its initial value (tests).
void DoorResetState();

#include "doorkit/input.h"
#include "doorkit/output.h"
