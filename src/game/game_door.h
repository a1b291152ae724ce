// The door kit for a caller's visit: starting the door with the visit's
// handlers (the local login, the warnings before the idle limit and the end
// of the caller's time, the call log's end line) and ending it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "game/call_log.h"

class TVisitDoorHandlers final : public TCallEndHandlers {
 public:
  bool OnLocalLogin(TDoor& ADoor) override;
  bool WarnsOfTimeOut() const override { return true; }
  void OnTimeOutWarning(TDoor& ADoor, uint8_t AMinutes) override;
  bool WarnsOfTimeUp() const override { return true; }
  void OnTimeUpWarning(TDoor& ADoor, uint8_t AMinutes) override;
};

// Starts the door for the command line (a game run only), with the visit's
// handlers.
void StartGameDoor(TDoor& ADoor, const std::vector<std::string>& AArgs);
// Shuts the door down (nothing to do when it never connected a socket).
void EndGameDoor(TDoor& ADoor);
// Asks the sysop at the local console for a name; "SYSOP" when left blank.
void VarkandLocalLogin(TDoor& ADoor);
