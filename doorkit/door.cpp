#include "doorkit/door.h"

#include "doorkit/comm.h"
#include "doorkit/crt.h"
#include "doorkit/dropfiles.h"
#include "doorkit/stringutils.h"
#include "doorkit/transport.h"
#include "platform/files.h"
#include "platform/program_end.h"

namespace {

const std::string kCrLf = "\r\n";

int gExitHandlerId = 0;

// A start-up failure's lines as one line of the error log: each without its
// indent, joined by "; " (by a blank after a line that ends in a colon).
std::string FailureLogLine(const std::vector<std::string>& lines) {
  std::string joined;
  for (const auto& line : lines) {
    if (!joined.empty()) joined += joined.back() == ':' ? " " : "; ";
    joined += TrimSpaces(line);
  }
  return "node " + std::to_string(DoorDropInfo.Node) + " error: " + joined;
}

// A start-up failure: the message on the local console and in the error
// log, a pause, the end.
[[noreturn]] void StartupFailure(const std::vector<std::string>& lines) {
  LogFault(FailureLogLine(lines));
  LocalClrScr();
  LocalWrite(kCrLf);
  for (const auto& line : lines) LocalWrite(line + kCrLf);
  LocalWrite(kCrLf);
  SleepMs(kDoorClosingPauseMs);
  EndProgram(0);
}

// Mode after a drop file was read. True for socket mode.
bool ModeFromDropInfo(bool forceStdIO) {
  uint8_t kind = DoorDropInfo.ComType;
  if (kind == 0 || kind >= 3) return false;
  if (forceStdIO) return false;
  if (DoorDropInfo.ComNum >= 0) return true;
  if (DoorDropInfo.ComNum == -1) return false;
  StartupFailure({"  Invalid comm number: " + std::to_string(DoorDropInfo.ComNum)});
}

// Reads the drop file into DoorDropInfo, or ends the program saying why it
// could not: missing, a directory, a name of no known kind, unreadable.
void ReadDropFileOrFail(const std::string& APath) {
  if (ReadDropFile(APath)) return;
  std::string problem = DropFileProblem(APath);
  if (problem.empty()) problem = "cannot be read: " + APath;
  StartupFailure({"  Drop File Does Not Exist Or Is Not Supported:", "  " + problem});
}

// The connection named by -N and -S. A drop file given beside them says who
// the caller is (names, time left, terminal); the connection stays the
// switches'. True for socket mode.
bool ConnectionFromSwitches(const TDoorSwitches& sw) {
  if (!sw.DropFile.empty()) ReadDropFileOrFail(sw.DropFile);
  DoorDropInfo.ComNum = sw.Socket >= 0 ? sw.Socket : -1;
  DoorDropInfo.ComType = 2;
  DoorDropInfo.Node = sw.Node;
  return sw.Socket >= 0;
}

// Fills DoorDropInfo from the switches or the drop file, or ends the program.
// True for socket mode.
bool SelectMode(const TDoorSwitches& sw) {
  if (sw.Local) {
    DoorDropInfo.Node = sw.Node;
    if (DoorOnLocalLogin) {
      DoorOnLocalLogin();
      DoorClrScr();
    }
    return false;
  }
  if (sw.Node > 0 && (sw.Socket >= 0 || sw.Socket == -1)) return ConnectionFromSwitches(sw);
  if (!sw.DropFile.empty()) {
    ReadDropFileOrFail(sw.DropFile);
    return ModeFromDropInfo(sw.ForceStdIO);
  }
  if (DoorOnUsage) DoorOnUsage();
  EndProgram(0);
}

void FillCombinedNames() {
  TDoorDropInfo& d = DoorDropInfo;
  d.RealNameOrAlias = d.RealName.empty() ? d.Alias : d.RealName;
  d.AliasOrRealName = d.Alias.empty() ? d.RealName : d.Alias;
}

// Runs however the program ends: leaves the caller's terminal in grey at the
// bottom-left corner and lets go of the socket.
void SocketExitHandler() {
  gExitHandlerId = 0;
  DoorTextAttr(7);
  DoorCursorDown(255);
  DoorCursorLeft(255);
  CommClose(false);
}

void StartSocketSession() {
  // A handle the door did not inherit is a fault of the BBS's set-up, not a
  // caller who hung up.
  const std::string problem = CommHandleProblem(DoorDropInfo.ComNum);
  if (!problem.empty()) StartupFailure({"  No Carrier Detected", "  " + problem});
  if (!DoorOpenComm()) StartupFailure({"  No Carrier Detected"});
  // Without a BBS in front to negotiate, a telnet client would stay in line
  // mode and echo every key itself; a client already in character mode
  // ignores the offer.
  CommOfferTelnetOptions();
  gExitHandlerId = AddExitAction(SocketExitHandler);
  RunExitActionsAtExit();
  DoorSession.Events = true;
  DoorSession.EventsTime = TDateTime{};
  DoorClrScr();
}

}  // namespace

void DoorStartup() {
  CatchConnectionSignals();
  TDoorSwitches sw = ParseSwitches(DoorCommandLine());
  SetDoorLocalMode(sw.Local);
  if (DoorOnCLP) {
    for (const auto& [letter, value] : sw.Others) DoorOnCLP(letter, value);
  }
  StdIO = !SelectMode(sw);
  // A person at the local keyboard gets cursor keys decoded; a BBS that
  // drives standard input for a remote caller gets its bytes as they are.
  SetConsoleKeyTranslation(sw.Local || (StdIO && DoorDropInfo.ComType == 0));
  DoorLastKey.Time = Now();
  DoorSession.TimeOn = Now();
  FillCombinedNames();
  if (!StdIO) StartSocketSession();
}

void DoorShutdown() {
  DoorClose(false);
}

void DoorClose(bool ADisconnect) {
  if (!StdIO) CommClose(ADisconnect);
}

bool DoorOpenComm() {
  if (StdIO) return true;
  CommOpen(DoorDropInfo.ComNum);
  SetDoorTransport(&SocketTransport());
  return CommCarrier();
}

void DoorResetState() {
  DoorDropInfo = TDoorDropInfo();
  DoorSession = TDoorSession();
  DoorLastKey = TDoorLastKey();
  DoorProgramNameAndVersion = "Threshkit v13.09.02";
  StdIO = true;
  DoorOnCLP = nullptr;
  DoorOnLocalLogin = nullptr;
  DoorOnUsage = DefaultOnUsage;
  DoorOnHangup = DefaultOnHangup;
  DoorOnTimeOut = DefaultOnTimeOut;
  DoorOnTimeOutWarning = nullptr;
  DoorOnTimeUp = DefaultOnTimeUp;
  DoorOnTimeUpWarning = nullptr;
  DoorSetCommandLine({});
  if (gExitHandlerId) RemoveExitAction(gExitHandlerId);
  gExitHandlerId = 0;
  SetDoorLocalMode(false);
  DoorInputResetState();
  DoorOutputResetState();
  CommResetState();
  ConsoleResetState();
  ReleaseConnectionSignals();
}
