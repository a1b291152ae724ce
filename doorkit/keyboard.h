// The caller's keys and the periodic checks (carrier, idle and time limits)
// that run while the door waits for one.
#pragma once
#include <cstdint>

#include "doorkit/door_session.h"

bool DoorKeyPressed(TDoor& ADoor);
char DoorReadKey(TDoor& ADoor);
int32_t DoorSecondsIdle(const TDoor& ADoor);
int32_t DoorSecondsLeft(const TDoor& ADoor);
void DoorDoEvents(TDoor& ADoor);

// Sets what draws the caller's line again after a warning (nullptr: none,
// the line is sent again as it was; see TDoorLineRedraw), and tells which
// it is.
void SetDoorLineRedraw(TDoor& ADoor, TDoorLineRedraw* ARedraw);
TDoorLineRedraw* DoorLineRedraw(const TDoor& ADoor);
