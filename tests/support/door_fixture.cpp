#include "support/door_fixture.h"

#include "doorkit/door.h"
#include "doorkit/text_attr.h"

void DoorTest::SetUp() {
  TempDirTest::SetUp();
  DoorResetState();
  SetTextAttr(7);
  SetDoorTransport(&Io);
}

void DoorTest::TearDown() {
  SetDoorTransport(nullptr);
  TempDirTest::TearDown();
  DoorResetState();
}
