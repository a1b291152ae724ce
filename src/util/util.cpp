#include "drivers.h"
#include "platform/plain_output.h"

bool RunUtility() {
  PlainWriteLn("|0E[The sysop utility is not available in this version yet]|07");
  return true;
}
