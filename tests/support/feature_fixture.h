// Feature tests: the call fixture with the game's directories below the
// temporary directory, four rank titles, pipe codes left untranslated, and a
// caller's record P.
#pragma once
#include <string>

#include "doorkit/door.h"
#include "rules/player.h"
#include "rules/session.h"
#include "support/call_fixture.h"
#include "support/text_search.h"

class FeatureTest : public CallTest {
 protected:
  void SetUp() override {
    CallTest::SetUp();
    Door().DoorSession.PipeWrite = false;
    auto& config = Session.Config();
    config.AssignKey("PATH.1", Path("players"));
    config.AssignKey("PATH.2", Path("data"));
    config.AssignKey("PATH.3", Path("messages"));
    config.AssignKey("PATH.5", Path("mail"));
    config.AssignKey("PATH.6", Path("screens"));
    const char* titles[] = {"Baron", "Count", "Duke", "Prince"};
    for (int i = 0; i < 4; ++i) config.AssignKey("RANK." + std::to_string(i), titles[i]);
    Door().DoorDropInfo.Alias = "Ann Lee";
  }

  // A realm for the caller in APlayer and in its file, as if loaded at login.
  void FoundCaller(TVarkandPlayer& APlayer, const std::string& AName) {
    InitNewPlayer(APlayer);
    APlayer.Name = AName;
    APlayer.FirstPlay = "Mar 01";
    SavePlayer(Path("players/"), APlayer);
  }
  void SetUpCaller(const std::string& AName = "Ann Lee") { FoundCaller(P, AName); }

  // The game is board 2 of the league "Northern Realms", whose hub is board 1.
  void JoinLeague() {
    auto& config = Session.Config();
    config.AssignKey("LEAGUE", "Northern Realms");
    config.AssignKey("LEAGUEBOARD", "2");
    config.AssignKey("LEAGUEHUB", "1");
    config.AssignKey("LEAGUEOUTBOUND", Path("out"));
    config.AssignKey("LEAGUEINBOUND", Path("in"));
  }

  TVarkandPlayer P;         // the caller's record
  int32_t GambleCount = 0;  // the call's wins at the tables
};

