/*
 * Destroying a door unregisters its socket exit action if still registered.
 */
#include "doorkit/door_session.h"

#include "platform/program_end.h"

TDoor::~TDoor() {
  if (SocketExitAction) RemoveExitAction(SocketExitAction);
}
