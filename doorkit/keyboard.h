// The caller's keys and the periodic checks (carrier, idle and time limits)
// that run while the door waits for one.
#pragma once
#include <cstdint>

bool DoorKeyPressed();
char DoorReadKey();
int32_t DoorSecondsIdle();
int32_t DoorSecondsLeft();
void DoorDoEvents();

// What draws the caller's line again when a warning has taken it: the line
// editor, while it waits for keys. While none is set the line is sent again
// as it was.
class TDoorLineRedraw {
 public:
  virtual void Redraw() = 0;

 protected:
  ~TDoorLineRedraw() = default;
};

// Sets what draws the line again (nullptr: none), and tells which it is.
void SetDoorLineRedraw(TDoorLineRedraw* ARedraw);
TDoorLineRedraw* DoorLineRedraw();

// Forgets a byte held back while decoding an escape sequence, the warnings
// given and the line redraw (tests).
void DoorInputResetState();
