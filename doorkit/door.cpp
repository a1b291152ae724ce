#include "doorkit/door.h"

#include "doorkit/transport.h"
#include "platform/program_end.h"

TDoorDropInfo DoorDropInfo;
TDoorSession DoorSession;
TDoorLastKey DoorLastKey;
std::string DoorProgramNameAndVersion = "Threshkit v13.09.02";
bool StdIO = true;

TDoorCLPProc DoorOnCLP = nullptr;
TDoorProc DoorOnLocalLogin = nullptr;
TDoorProc DoorOnUsage = DefaultOnUsage;
TDoorProc DoorOnHangup = DefaultOnHangup;
TDoorProc DoorOnTimeOut = DefaultOnTimeOut;
TDoorMinutesProc DoorOnTimeOutWarning = nullptr;
TDoorProc DoorOnTimeUp = DefaultOnTimeUp;
TDoorMinutesProc DoorOnTimeUpWarning = nullptr;

namespace {
std::vector<std::string> gArgs;
}

void DoorSetCommandLine(std::vector<std::string> args) { gArgs = std::move(args); }
const std::vector<std::string>& DoorCommandLine() { return gArgs; }

// Placeholder start-up: local mode only, until the full kit lands.
void DoorStartup() {
  if (DoorOnLocalLogin) DoorOnLocalLogin();
  DoorSession.TimeOn = Now();
  DoorLastKey.Time = Now();
}

void DoorShutdown() { DoorClose(false); }
void DoorClose(bool) {}
bool DoorOpenComm() { return true; }
bool DoorCarrier() { return DoorTransport().Carrier(); }

void DefaultOnUsage() { EndProgram(0); }
void DefaultOnHangup() { EndProgram(0); }
void DefaultOnTimeOut() { EndProgram(0); }
void DefaultOnTimeUp() { EndProgram(0); }

void DoorResetState() {
  DoorDropInfo = TDoorDropInfo();
  DoorSession = TDoorSession();
  DoorLastKey = TDoorLastKey();
  DoorProgramNameAndVersion = "Threshkit v13.09.02";
  StdIO = true;
}
