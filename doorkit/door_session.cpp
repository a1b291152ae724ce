#include "doorkit/door_session.h"

TDoorDropInfo DoorDropInfo;
TDoorSession DoorSession;
TDoorLastKey DoorLastKey;
std::string DoorProgramNameAndVersion = "Threshkit v13.09.02";
bool StdIO = true;

namespace {

bool gLocalMode = false;

}  // namespace

bool DoorLocalMode() {
  return gLocalMode;
}

void SetDoorLocalMode(bool ALocal) {
  gLocalMode = ALocal;
}
