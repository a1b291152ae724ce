#include "game/login.h"

#include "doorkit/crt.h"
#include "doorkit/door.h"
#include "game/call_log.h"
#include "platform/files.h"
#include "platform/program_end.h"
#include "platform/text.h"
#include "rules/config.h"
#include "rules/names.h"
#include "rules/player.h"
#include "rules/session.h"

namespace {

const char* const kLetters = "qwertyuiopasdfghjklzxcvbnmQWERTYUIOPASDFGHJKLZXCVBNM ";

bool& DoorStarted() {
  static bool started = false;
  return started;
}

std::string MinutesText(uint8_t AMinutes) {
  return std::to_string(AMinutes) + " minute" + Plurals(AMinutes);
}

// The door kit calls these on a line of their own while the caller sits at
// a prompt, and draws the prompt again afterwards.
void WarnOfIdleDrop(uint8_t AMinutes) {
  DoorWriteLn("|0CYou have " + MinutesText(AMinutes) +
              " left before you are dropped for inactivity.|07");
}

void WarnOfTimeUp(uint8_t AMinutes) {
  DoorWriteLn("|0CYou have " + MinutesText(AMinutes) + " left before your time is up.|07");
}

// How long the caller has to read why the call ends before it does.
constexpr int64_t kNoNamePauseMs = 2500;

// Started with -N and -S alone, the door has a connection but no caller:
// the caller is told, the sysop finds the fix on the console and in the
// error log, and the call ends.
[[noreturn]] void EndCallWithoutName() {
  DoorWriteLn();
  DoorWriteLn("|0CThe BBS passed no name for you, so Varkand cannot tell who you are.");
  DoorWriteLn("|0CPlease let the sysop know. Returning to the BBS...|07");
  const std::string node = std::to_string(DoorDropInfo.Node);
  const std::string hint =
      "the BBS passed no caller name; add -D<drop file> (DOOR32.SYS) to the door's command line.";
  if (!StdIO) LocalWrite("  Node " + node + ": " + hint + "\r\n");
  LogFault("node " + node + " error: " + hint);
  DoorDelay(kNoNamePauseMs);
  EndProgram(0);
}

}  // namespace

void StartGameDoor(const std::vector<std::string>& AArgs) {
  DoorOnLocalLogin = VarkandLocalLogin;
  DoorOnTimeOutWarning = WarnOfIdleDrop;
  DoorOnTimeUpWarning = WarnOfTimeUp;
  InstallCallEndHooks();
  DoorSetCommandLine(AArgs);
  DoorStarted() = true;
  DoorStartup();
  if (SwitchesNameNoCaller(ParseSwitches(AArgs))) EndCallWithoutName();
  DoorSession.PipeWrite = true;
  DoorSession.GravWrite = false;
  DoorProgramNameAndVersion = std::string("Varkand v") + kPortVersion;
}

void EndGameDoor() {
  if (!DoorStarted()) return;
  DoorStarted() = false;
  DoorShutdown();
}

std::string RulerOfAnotherName(const std::string& AAlias) {
  const std::string holder = RosterNameOfFile(LoadRoster(Session.DataDir()), AAlias);
  if (NormalizePlayerName(holder) == NormalizePlayerName(AAlias)) return std::string();
  return holder;
}

void TellNameTooClose(const std::string& AHolder) {
  DoorWriteLn();
  DoorWriteLn("|0CThat name is too close to the ruler " + AHolder + "'s name.");
  DoorWriteLn("|0CPlease call again under another name.|07");
}

void VarkandLocalLogin() {
  DoorTextAttr(7);
  DoorClrScr();
  DoorWriteLn();
  DoorWriteLn(" |1F LOCAL LOGIN - FOR NODE " + std::to_string(DoorDropInfo.Node) + "|07");
  DoorWriteLn();
  DoorWriteLn(" |09Press Enter at the prompt to log in as SYSOP.|07");
  DoorWriteLn();
  DoorWrite(" |0AName or handle |0F:|07 ");
  std::string name = TrimSpaces(DoorInput("", kLetters, 0, 40, 40, 31));
  if (name.empty()) name = "SYSOP";
  DoorDropInfo.RealName = name;
  DoorDropInfo.Alias = name;
}
