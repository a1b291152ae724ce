#include "doorkit/door_startup.h"

#include "doorkit/comm.h"
#include "doorkit/command_line.h"
#include "doorkit/crt.h"
#include "doorkit/dropfiles.h"
#include "doorkit/hooks.h"
#include "doorkit/stringutils.h"
#include "doorkit/terminal.h"
#include "platform/files.h"
#include "platform/program_end.h"

namespace {

const std::string kCrLf = "\r\n";

// A start-up failure's lines as one line of the error log: each without its
// indent, joined by "; " (by a blank after a line that ends in a colon).
std::string FailureLogLine(const TDoor& door, const std::vector<std::string>& lines) {
  std::string joined;
  for (const auto& line : lines) {
    if (!joined.empty()) joined += joined.back() == ':' ? " " : "; ";
    joined += TrimSpaces(line);
  }
  return "node " + std::to_string(door.DoorDropInfo.Node) + " error: " + joined;
}

// A start-up failure: the message on the local console and in the error
// log, a pause, the end.
[[noreturn]] void StartupFailure(TDoor& door, const std::vector<std::string>& lines) {
  LogFault(FailureLogLine(door, lines));
  door.Local.ClrScr();
  door.Local.Write(kCrLf);
  for (const auto& line : lines) door.Local.Write(line + kCrLf);
  door.Local.Write(kCrLf);
  SleepMs(kDoorClosingPauseMs);
  EndProgram(0);
}

// Mode after a drop file was read. True for socket mode.
bool ModeFromDropInfo(TDoor& door, bool forceStdIO) {
  const TDoorDropInfo& d = door.DoorDropInfo;
  if (d.ComType == 0 || d.ComType >= 3) return false;
  if (forceStdIO) return false;
  if (d.ComNum >= 0) return true;
  if (d.ComNum == -1) return false;
  StartupFailure(door, {"  Invalid comm number: " + std::to_string(d.ComNum)});
}

// Reads the drop file into the door's drop info, or ends the program saying
// why it could not: missing, a directory, a name of no known kind, unreadable.
void ReadDropFileOrFail(TDoor& door, const std::string& APath) {
  if (ReadDropFile(door.DoorDropInfo, APath)) return;
  std::string problem = DropFileProblem(APath);
  if (problem.empty()) problem = "cannot be read: " + APath;
  StartupFailure(door, {"  Drop File Does Not Exist Or Is Not Supported:", "  " + problem});
}

// The connection named by -N and -S. A drop file given beside them says who
// the caller is (names, time left, terminal); the connection stays the
// switches'. True for socket mode.
bool ConnectionFromSwitches(TDoor& door, const TDoorSwitches& sw) {
  if (!sw.DropFile.empty()) ReadDropFileOrFail(door, sw.DropFile);
  TDoorDropInfo& d = door.DoorDropInfo;
  d.ComNum = sw.Socket >= 0 ? sw.Socket : -1;
  d.ComType = 2;
  d.Node = sw.Node;
  return sw.Socket >= 0;
}

// Fills the drop info from the switches or the drop file, or ends the
// program. True for socket mode.
bool SelectMode(TDoor& door, const TDoorSwitches& sw) {
  if (sw.Local) {
    door.DoorDropInfo.Node = sw.Node;
    if (DoorHandlers(door).OnLocalLogin(door)) DoorClrScr(door);
    return false;
  }
  if (sw.Node > 0 && (sw.Socket >= 0 || sw.Socket == -1)) return ConnectionFromSwitches(door, sw);
  if (!sw.DropFile.empty()) {
    ReadDropFileOrFail(door, sw.DropFile);
    return ModeFromDropInfo(door, sw.ForceStdIO);
  }
  DoorHandlers(door).OnUsage(door);
  EndProgram(0);
}

void FillCombinedNames(TDoorDropInfo& d) {
  d.RealNameOrAlias = d.RealName.empty() ? d.Alias : d.RealName;
  d.AliasOrRealName = d.Alias.empty() ? d.RealName : d.Alias;
}

// Runs however the program ends: leaves the caller's terminal in grey at the
// bottom-left corner and lets go of the socket.
void SocketExitHandler(TDoor& door) {
  door.SocketExitAction = 0;
  DoorTextAttr(door, 7);
  DoorCursorDown(door, 255);
  DoorCursorLeft(door, 255);
  door.Comm.CommClose(false);
}

void StartSocketSession(TDoor& door) {
  // A handle the door did not inherit is a fault of the BBS's set-up, not a
  // caller who hung up.
  const std::string problem = CommHandleProblem(door.DoorDropInfo.ComNum);
  if (!problem.empty()) StartupFailure(door, {"  No Carrier Detected", "  " + problem});
  if (!DoorOpenComm(door)) StartupFailure(door, {"  No Carrier Detected"});
  // Without a BBS in front to negotiate, a telnet client would stay in line
  // mode and echo every key itself; a client already in character mode
  // ignores the offer.
  door.Comm.CommOfferTelnetOptions();
  door.SocketExitAction = AddExitAction([&door] { SocketExitHandler(door); });
  RunExitActionsAtExit();
  door.DoorSession.Events = true;
  door.DoorSession.EventsTime = TDateTime{};
  DoorClrScr(door);
}

}  // namespace

void DoorStartup(TDoor& ADoor) {
  CatchConnectionSignals();
  TDoorSwitches sw = ParseSwitches(ADoor.CommandLine);
  ADoor.LocalMode = sw.Local;
  for (const auto& [letter, value] : sw.Others) DoorHandlers(ADoor).OnCLP(ADoor, letter, value);
  ADoor.StdIO = !SelectMode(ADoor, sw);
  // A person at the local keyboard gets cursor keys decoded; a BBS that
  // drives standard input for a remote caller gets its bytes as they are.
  ADoor.Console.SetKeyTranslation(sw.Local || (ADoor.StdIO && ADoor.DoorDropInfo.ComType == 0));
  ADoor.DoorLastKey.Time = Now();
  ADoor.DoorSession.TimeOn = Now();
  FillCombinedNames(ADoor.DoorDropInfo);
  if (!ADoor.StdIO) StartSocketSession(ADoor);
}

void DoorShutdown(TDoor& ADoor) {
  DoorClose(ADoor, false);
}

void DoorClose(TDoor& ADoor, bool ADisconnect) {
  if (!ADoor.StdIO) ADoor.Comm.CommClose(ADisconnect);
}

bool DoorOpenComm(TDoor& ADoor) {
  if (ADoor.StdIO) return true;
  ADoor.Comm.CommOpen(ADoor.DoorDropInfo.ComNum);
  ADoor.SetTransport(&ADoor.Comm);
  return ADoor.Comm.CommCarrier();
}
