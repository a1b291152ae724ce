// The program's entry point: start the session, run the driver of the run
// mode, report any error that escapes, always shut down (exit codes: see
// run_modes.h).
#include <exception>
#include <string>
#include <vector>

#include "doorkit/door_session.h"
#include "entry/run_modes.h"
#include "rules/session.h"

int main(int argc, char** argv) {
  Session.SetCommandLine(std::vector<std::string>(argv, argv + argc));
  // The run's door: a game's caller is reached through it alone.
  TDoor door;
  return RunProgram(door);
}
