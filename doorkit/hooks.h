// What the program does when the kit meets something it cannot decide
// itself: the handlers it gives the door, and the kit's defaults.
#pragma once
#include <cstdint>
#include <string>

#include "doorkit/door_session.h"

// How long the kit's closing messages stay up before the program ends.
inline constexpr int64_t kDoorClosingPauseMs = 2500;

// The kit's default handlers; each ends the program.
// The usage screen on the local console.
void DefaultOnUsage(TDoor& ADoor);
// "Caller Dropped Carrier" on the local console (the caller is gone).
void DefaultOnHangup(TDoor& ADoor);
// The caller is told, on a cleared screen, why the call ends.
void DefaultOnTimeOut(TDoor& ADoor);
void DefaultOnTimeUp(TDoor& ADoor);

// The program's handlers. A program derives from this class and overrides
// what it handles itself; the base versions are the kit's defaults.
class TDoorHandlers {
 public:
  virtual ~TDoorHandlers() = default;

  // Start-up met a switch it does not know (its letter, upper-cased, and
  // the rest of the argument). By default such switches are ignored.
  virtual void OnCLP(TDoor& ADoor, char AKey, const std::string& AValue);
  // Local mode: asks the person at the console who they are (filling the
  // drop info's names). True when it asked, and start-up then clears the
  // screen; by default nobody is asked.
  virtual bool OnLocalLogin(TDoor& ADoor);
  // Start-up found no way to reach a caller.
  virtual void OnUsage(TDoor& ADoor) { DefaultOnUsage(ADoor); }
  // The periodic checks found the caller gone, idle too long, or out of time.
  virtual void OnHangup(TDoor& ADoor) { DefaultOnHangup(ADoor); }
  virtual void OnTimeOut(TDoor& ADoor) { DefaultOnTimeOut(ADoor); }
  virtual void OnTimeUp(TDoor& ADoor) { DefaultOnTimeUp(ADoor); }

  // The warnings before the idle limit and before the end of the caller's
  // time, with the minutes left. A handler that gives them says so, and the
  // kit then wakes for them; by default there are none.
  virtual bool WarnsOfTimeOut() const { return false; }
  virtual void OnTimeOutWarning(TDoor& ADoor, uint8_t AMinutes);
  virtual bool WarnsOfTimeUp() const { return false; }
  virtual void OnTimeUpWarning(TDoor& ADoor, uint8_t AMinutes);
};

// The door's handlers, or the kit's defaults when it has none.
TDoorHandlers& DoorHandlers(TDoor& ADoor);
