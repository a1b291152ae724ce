#include "year/year.h"

#include "doorkit/door.h"

void DoNewYear() { DoorWriteLn("|0EPlaying a year is not available yet.|07"); }

void CurseMsgWriter(const std::string& S) {
  DoorWriteLn();
  DoorWriteLn(S);
}
