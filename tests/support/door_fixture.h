// A fixture for code that talks through the door kit: the temporary
// directory fixture and a fresh door over a scripted transport.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "doorkit/door_session.h"
#include "support/temp_fixture.h"
#include "support/test_transport.h"

class DoorTest : public TempDirTest {
 protected:
  DoorTest();
  ~DoorTest() override;
  void SetUp() override;
  void TearDown() override;

  // The test's door, over Io (made with the fixture, so members may hold it).
  TDoor& Door() { return *FDoor; }
  // Replaces the door with a fresh one over Io, as the next call finds it
  // (what was made over the old one, a terminal, must not be used again).
  TDoor& NewDoor();
  // Sets a fresh door up as the test wants it: the first at SetUp, then each
  // NewDoor. Subclasses add their part.
  virtual void PrepareDoor(TDoor&) {}

  // Text sent since the last call.
  std::string Output() { return Io.TakeOutput(); }

  TTestTransport Io;

 private:
  std::unique_ptr<TDoor> FDoor;
};
