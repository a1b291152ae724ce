// What the program does when the kit meets something it cannot decide
// itself: the hooks, and the default handlers they start with.
#pragma once
#include <cstdint>
#include <string>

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

// How long the kit's closing messages stay up before the program ends.
inline constexpr int64_t kDoorClosingPauseMs = 2500;

void DefaultOnUsage();
void DefaultOnHangup();
void DefaultOnTimeOut();
void DefaultOnTimeUp();
