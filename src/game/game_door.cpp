#include "game/game_door.h"

#include "doorkit/command_line.h"
#include "doorkit/door_startup.h"
#include "doorkit/input.h"
#include "doorkit/output.h"
#include "platform/files.h"
#include "platform/program_end.h"
#include "platform/text.h"
#include "rules/config.h"

namespace {

const char* const kLetters = "qwertyuiopasdfghjklzxcvbnmQWERTYUIOPASDFGHJKLZXCVBNM ";

std::string MinutesText(uint8_t AMinutes) {
  return std::to_string(AMinutes) + " minute" + Plurals(AMinutes);
}

// How long the caller has to read why the call ends before it does.
constexpr int64_t kNoNamePauseMs = 2500;

// Started with -N and -S alone, the door has a connection but no caller:
// the caller is told, the sysop finds the fix on the console and in the
// error log, and the call ends.
[[noreturn]] void EndCallWithoutName(TDoor& door) {
  DoorWriteLn(door);
  DoorWriteLn(door, "|0CThe BBS passed no name for you, so Varkand cannot tell who you are.");
  DoorWriteLn(door, "|0CPlease let the sysop know. Returning to the BBS...|07");
  const std::string node = std::to_string(door.DoorDropInfo.Node);
  const std::string hint =
      "the BBS passed no caller name; add -D<drop file> (DOOR32.SYS) to the door's command line.";
  if (!door.StdIO) door.Local.Write("  Node " + node + ": " + hint + "\r\n");
  LogFault("node " + node + " error: " + hint);
  DoorDelay(door, kNoNamePauseMs);
  EndProgram(0);
}

}  // namespace

// The kit calls these on a line of their own while the caller sits at a
// prompt, and draws the prompt again afterwards.
void TVisitDoorHandlers::OnTimeOutWarning(TDoor& ADoor, uint8_t AMinutes) {
  DoorWriteLn(ADoor, "|0CYou have " + MinutesText(AMinutes) +
                         " left before you are dropped for inactivity.|07");
}

void TVisitDoorHandlers::OnTimeUpWarning(TDoor& ADoor, uint8_t AMinutes) {
  DoorWriteLn(ADoor, "|0CYou have " + MinutesText(AMinutes) + " left before your time is up.|07");
}

bool TVisitDoorHandlers::OnLocalLogin(TDoor& ADoor) {
  VarkandLocalLogin(ADoor);
  return true;
}

void StartGameDoor(TDoor& ADoor, const std::vector<std::string>& AArgs) {
  // The visit's handlers keep no state, so one serves every door.
  static TVisitDoorHandlers handlers;
  ADoor.Handlers = &handlers;
  ADoor.CommandLine = AArgs;
  DoorStartup(ADoor);
  if (SwitchesNameNoCaller(ParseSwitches(AArgs))) EndCallWithoutName(ADoor);
  ADoor.DoorSession.PipeWrite = true;
  ADoor.DoorSession.GravWrite = false;
  ADoor.DoorProgramNameAndVersion = std::string("Varkand v") + kPortVersion;
}

void EndGameDoor(TDoor& ADoor) {
  DoorShutdown(ADoor);
}

void VarkandLocalLogin(TDoor& ADoor) {
  DoorTextAttr(ADoor, 7);
  DoorClrScr(ADoor);
  DoorWriteLn(ADoor);
  DoorWriteLn(ADoor,
              " |1F LOCAL LOGIN - FOR NODE " + std::to_string(ADoor.DoorDropInfo.Node) + "|07");
  DoorWriteLn(ADoor);
  DoorWriteLn(ADoor, " |09Press Enter at the prompt to log in as SYSOP.|07");
  DoorWriteLn(ADoor);
  DoorWrite(ADoor, " |0AName or handle |0F:|07 ");
  std::string name = TrimSpaces(DoorInput(ADoor, "", kLetters, 0, 40, 40, 31));
  if (name.empty()) name = "SYSOP";
  ADoor.DoorDropInfo.RealName = name;
  ADoor.DoorDropInfo.Alias = name;
}
