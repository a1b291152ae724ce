#include "support/door_fixture.h"

#include "doorkit/crt.h"
#include "doorkit/current_door.h"

DoorTest::DoorTest()
    : FDoor(std::make_unique<TDoor>(Io)), FCurrent(std::make_unique<TCurrentDoor>(*FDoor)) {}

DoorTest::~DoorTest() = default;

TDoor& DoorTest::NewDoor() {
  FCurrent.reset();
  FDoor = std::make_unique<TDoor>(Io);
  FCurrent = std::make_unique<TCurrentDoor>(*FDoor);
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
  FCurrent.reset();
  FDoor.reset();
}
