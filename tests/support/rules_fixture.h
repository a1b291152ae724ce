// Tests of the rules layer: the temporary directory fixture with the session
// as it is before start-up.
#pragma once
#include "rules/session.h"
#include "support/temp_fixture.h"

class RulesTest : public TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    Session.Reset();
  }
  void TearDown() override {
    Session.Reset();
    TempDirTest::TearDown();
  }
};
