// A fixture for code that talks through the door kit: the temporary
// directory fixture and a scripted transport.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "support/temp_fixture.h"
#include "support/test_transport.h"

class DoorTest : public TempDirTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Text sent since the last call.
  std::string Output() { return Io.TakeOutput(); }

  TTestTransport Io;
};
