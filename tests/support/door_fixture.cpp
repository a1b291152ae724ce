/*
 * Owns a TDoor over the scripted transport Io; SetUp and each NewDoor pass the fresh door to
 * PrepareDoor, and TearDown drops it last.
 */
#include "support/door_fixture.h"

#include "doorkit/crt.h"

DoorTest::DoorTest() : FDoor(std::make_unique<TDoor>(Io)) {}

DoorTest::~DoorTest() = default;

TDoor& DoorTest::NewDoor() {
  FDoor = std::make_unique<TDoor>(Io);
  PrepareDoor(*FDoor);
  return *FDoor;
}

void DoorTest::SetUp() {
  TempDirTest::SetUp();
  PrepareDoor(Door());
}

void DoorTest::TearDown() {
  TempDirTest::TearDown();
  ReleaseConnectionSignals();
  FDoor.reset();
}
