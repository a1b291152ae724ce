// The program's entry point: start the session, run the driver of the run
// mode, report any error that escapes, always shut down (exit codes: see
// run_modes.h).
#include <exception>
#include <string>
#include <vector>

#include "doorkit/current_door.h"
#include "entry/run_modes.h"
#include "rules/session.h"

int main(int argc, char** argv) {
  Session.SetCommandLine(std::vector<std::string>(argv, argv + argc));
  // The run's door; the features not yet handed it reach it as the current one.
  TDoor door;
  TCurrentDoor current(door);
  return RunProgram(door);
}
