#include "doorkit/door.h"
#include "drivers.h"

bool RunMaintenance() {
  DoorWriteLn("|0E[Maintenance is not available in this version yet]|07");
  return true;
}
