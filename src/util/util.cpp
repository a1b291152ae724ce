#include "doorkit/door.h"
#include "drivers.h"

bool RunUtility() {
  DoorWriteLn("|0E[The sysop utility is not available in this version yet]|07");
  return true;
}
