// A caller's visit for feature tests: the door fixture's scripted terminal,
// the session's configuration (tests set keys on it) and directories below
// the temporary directory, chance through Random(n).
#pragma once
#include <optional>
#include <string>

#include "doorkit/door_terminal.h"
#include "rules/session.h"
#include "support/door_fixture.h"
#include "ui/call.h"

class CallTest : public DoorTest {
 protected:
  void SetUp() override {
    DoorTest::SetUp();
    Session.Reset();
  }
  void TearDown() override {
    FCall.reset();
    Session.Reset();
    DoorTest::TearDown();
  }

 public:  // helpers outside the test body (case tables) reach the call too
  // The call, made on first use from the configuration as the test has set
  // it up by then (its directories are the session's when PATH keys are
  // set, else players/, data/, messages/ and mail/ below the temporary
  // directory).
  TCall& Call() {
    if (!FCall) {
      FCall.emplace(Term, Session.Config(), CallDirs(), Session.ScreenDirs(), GameDraw());
      FCall->CallerName = Door().DoorDropInfo.Alias;
    }
    return *FCall;
  }
  // Forgets the call, so the next Call() reads the configuration again.
  void NewCall() { FCall.reset(); }

  TDoorTerminal Term{Door()};

 private:
  TGameDirs CallDirs() {
    if (!Session.Config().Path[static_cast<int>(TVrkDir::Players)].empty())
      return Session.GameDirs();
    return {Path("players/"), Path("data/"), Path("messages/"), Path("mail/")};
  }

  std::optional<TCall> FCall;
};
