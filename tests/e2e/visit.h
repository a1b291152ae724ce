// A whole short visit, for the end-to-end tests that only need a caller to
// get in and out the way a real one would.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "e2e/harness.h"

// Past the intro screen, logged in as AName, quits at the menu; the door says
// farewell and ends with exit code 0.
inline void PlayAndQuit(TDoorHarness& ADoor, const std::string& AName) {
  ASSERT_TRUE(ADoor.Expect("Press any key")) << ADoor.Seen();
  ADoor.Send(" ");
  ASSERT_TRUE(ADoor.Expect("Welcome, " + AName + "!")) << ADoor.Seen();
  ASSERT_TRUE(ADoor.Expect("Your command (? for menu): ")) << ADoor.Seen();
  ADoor.Send("q");
  ASSERT_TRUE(ADoor.Expect("Really quit Varkand?")) << ADoor.Seen();
  ADoor.Send("\r");
  EXPECT_TRUE(ADoor.Expect("Farewell")) << ADoor.Seen();
  EXPECT_EQ(0, ADoor.WaitExit());
}
