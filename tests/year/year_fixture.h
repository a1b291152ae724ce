// The set-up the year's phase tests share: pipe codes left as written, a fresh
// visit state, and short names for the realm and the configuration.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "doorkit/door.h"
#include "rules/player.h"
#include "rules/session.h"
#include "support/call_fixture.h"
#include "year/year_state.h"

using TDraws = std::vector<std::pair<int64_t, int64_t>>;

inline const std::string NL = "\r\n";

class YearPhaseTest : public CallTest {
 protected:
  void SetUp() override {
    CallTest::SetUp();
    Door().DoorSession.PipeWrite = false;
    P = TVarkandPlayer{};
    Y = TYearState{};
  }
  TVarkandStats& S() { return P.Stats; }
  TVarkandConfig& C() { return Session.Config(); }

  TVarkandPlayer P;  // the realm a phase is played on
  TYearState Y;      // the year a phase is played in
};
