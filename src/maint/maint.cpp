#include "drivers.h"
#include "platform/plain_output.h"

bool RunMaintenance() {
  PlainWriteLn("|0E[Maintenance is not available in this version yet]|07");
  return true;
}
