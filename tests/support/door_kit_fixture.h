// A fixture for the door kit itself: the DoorTest fixture plus the kit's
// local-console messages captured, and a helper to start the door from a
// command line.
#pragma once
#include <string>
#include <vector>

#include "doorkit/crt.h"
#include "doorkit/door_startup.h"
#include "platform/program_end.h"
#include "support/door_fixture.h"

class DoorKitTest : public DoorTest {
 protected:
  // The door's local console is captured in Local.
  void PrepareDoor(TDoor& ADoor) override {
    DoorTest::PrepareDoor(ADoor);
    ADoor.Local.CaptureInto(&Local);
  }

  // Runs DoorStartup with these switches after the program's path. Returns
  // the exit code when start-up ended the program, -1 when it returned.
  int Start(const std::vector<std::string>& switches) {
    std::vector<std::string> args{"/opt/bbs/doors/varkand"};
    args.insert(args.end(), switches.begin(), switches.end());
    Door().CommandLine = args;
    try {
      DoorStartup(Door());
    } catch (const TProgramEnded& e) {
      return e.Code;
    }
    return -1;
  }

  // Text the kit wrote to the local console.
  std::string Local;
};
