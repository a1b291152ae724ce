// Game tests: the door fixture with the game's directories in the temporary
// directory, pipe codes left untranslated and a visit state G reset.
#pragma once
#include <string>

#include "doorkit/door.h"
#include "game/state.h"
#include "rules/session.h"
#include "support/call_fixture.h"

class GameTest : public CallTest {
 protected:
  void SetUp() override {
    CallTest::SetUp();
    DoorSession.PipeWrite = false;
    auto& config = Session.Config();
    config.AssignKey("PATH.1", Path("players"));
    config.AssignKey("PATH.2", Path("data"));
    config.AssignKey("PATH.3", Path("messages"));
    config.AssignKey("PATH.5", Path("mail"));
    config.AssignKey("PATH.6", Path("screens"));
    const char* titles[] = {"Baron", "Count", "Duke", "Prince"};
    for (int i = 0; i < 4; ++i) config.AssignKey("RANK." + std::to_string(i), titles[i]);
    G = TGameState();
    G.PlayersDir = Path("players/");
    DoorDropInfo.Alias = "Ann Lee";
  }
  void TearDown() override {
    G = TGameState();
    CallTest::TearDown();
  }

  // A realm for the caller held in G.P and in its file, as if loaded at login.
  void SetUpCaller(const std::string& AName = "Ann Lee") {
    InitNewPlayer(G.P);
    G.P.Name = AName;
    G.P.FirstPlay = "Mar 01";
    SavePlayer(G.PlayersDir, G.P);
    G.Base = G.P;
  }
};

inline bool Contains(const std::string& AHaystack, const std::string& ANeedle) {
  return AHaystack.find(ANeedle) != std::string::npos;
}

inline size_t CountOf(const std::string& AHaystack, const std::string& ANeedle) {
  size_t count = 0;
  for (size_t p = AHaystack.find(ANeedle); p != std::string::npos;
       p = AHaystack.find(ANeedle, p + 1)) {
    ++count;
  }
  return count;
}
