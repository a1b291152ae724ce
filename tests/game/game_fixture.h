// Game tests: the feature fixture with the visit state G reset.
#pragma once
#include <string>

#include "game/state.h"
#include "support/feature_fixture.h"

class GameTest : public FeatureTest {
 protected:
  void SetUp() override {
    FeatureTest::SetUp();
    G = TGameState();
    G.PlayersDir = Path("players/");
  }
  void TearDown() override {
    G = TGameState();
    FeatureTest::TearDown();
  }

  // A realm for the caller held in G.P and in its file, as if loaded at login.
  void SetUpCaller(const std::string& AName = "Ann Lee") {
    FoundCaller(G.P, AName);
    G.Base = G.P;
  }
};
