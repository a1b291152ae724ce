#include "game/login.h"

#include "doorkit/door.h"
#include "platform/text.h"

namespace {

const char* const kLetters = "qwertyuiopasdfghjklzxcvbnmQWERTYUIOPASDFGHJKLZXCVBNM ";

bool& DoorStarted() {
  static bool started = false;
  return started;
}

}  // namespace

void StartGameDoor(const std::vector<std::string>& AArgs) {
  DoorOnLocalLogin = VarkandLocalLogin;
  DoorSetCommandLine(AArgs);
  DoorStarted() = true;
  DoorStartup();
  DoorSession.PipeWrite = true;
  DoorSession.GravWrite = false;
  DoorProgramNameAndVersion = "Varkand v0.13.0";
}

void EndGameDoor() {
  if (!DoorStarted()) return;
  DoorStarted() = false;
  DoorShutdown();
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
