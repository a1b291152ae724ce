// A fixture for the door kit itself: the DoorTest fixture plus the kit's
// local-console messages captured, and helpers to start the kit from a
// command line.
#pragma once
#include <string>
#include <vector>

#include "doorkit/crt.h"
#include "doorkit/door.h"
#include "platform/program_end.h"
#include "support/door_fixture.h"

class DoorKitTest : public DoorTest {
 protected:
  void SetUp() override {
    DoorTest::SetUp();
    SetLocalConsoleCapture(&Local);
  }
  void TearDown() override {
    SetLocalConsoleCapture(nullptr);
    DoorTest::TearDown();
  }

  // Runs DoorStartup with these switches after the program's path. Returns
  // the exit code when start-up ended the program, -1 when it returned.
  int Start(const std::vector<std::string>& switches) {
    std::vector<std::string> args{"/opt/bbs/doors/varkand"};
    args.insert(args.end(), switches.begin(), switches.end());
    DoorSetCommandLine(args);
    try {
      DoorStartup();
    } catch (const TProgramEnded& e) {
      return e.Code;
    }
    return -1;
  }

  // Text the kit wrote to the local console.
  std::string Local;
};
