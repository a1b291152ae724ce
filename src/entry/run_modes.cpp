#include "entry/run_modes.h"

#include <exception>

#include "doorkit/door.h"
#include "drivers.h"
#include "game/login.h"
#include "rules/session.h"
#include "ui/screen_files.h"

void DispatchRunMode() {
  switch (Session.RunMode()) {
    case rmGame:
      DisplayVrkFile("Vrk.Intro.80", true);
      DoorWriteLn();
      PlayGame();
      break;
    case rmMaint:
      if (!RunMaintenance())
        DoorWriteLn("|0CMaintenance reported errors -- check output above.|07");
      break;
    case rmUtil:
      if (!RunUtility()) DoorWriteLn("|0CUtility reported errors.|07");
      break;
    case rmInfo:
      DoorWriteLn("|0E[INFO mode not yet implemented]|07");
      break;
    case rmUpVrk:
      DoorWriteLn("|0E[UPVRK mode not yet implemented]|07");
      break;
  }
}

void ReportFatalError(const std::string& AMessage) {
  DoorSession.GravWrite = true;
  DoorWriteLn();
  DoorWriteLn("`4`b** ERROR: `2" + AMessage + " `4`b**`2");
  DoorWrite("Hit a key to quit ");
  DoorReadKey();
}

void RunProgram() {
  try {
    try {
      Session.Startup([] { StartGameDoor(Session.CommandLine()); });
      DispatchRunMode();
    } catch (const std::exception& e) {
      ReportFatalError(e.what());
    }
  } catch (...) {
    // The report itself failed (the caller is gone); shut down regardless.
  }
  try {
    if (Session.RunMode() == rmGame) EndGameDoor();
  } catch (...) {
  }
}
