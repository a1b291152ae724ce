/*
 * Keeps one global pointer to the current door. TCurrentDoor sets it for its own lifetime and puts
 * back the door it replaced, so nested scopes must end in reverse order. Each wrapper below
 * forwards to the per-door overload of the same name on whatever door is current.
 */
#include "doorkit/current_door.h"

#include <stdexcept>

#include "doorkit/input.h"
#include "doorkit/keyboard.h"
#include "doorkit/output.h"

namespace {

TDoor* gCurrentDoor = nullptr;

}  // namespace

TDoor& CurrentDoor() {
  // A wrapper called before any TCurrentDoor exists throws here rather than dereferencing null.
  if (gCurrentDoor == nullptr) throw std::logic_error("no current door");
  return *gCurrentDoor;
}

TCurrentDoor::TCurrentDoor(TDoor& ADoor) : FPrevious(gCurrentDoor) {
  gCurrentDoor = &ADoor;
}

// Restores the pointer saved at construction, not null, so an outer door becomes current again.
TCurrentDoor::~TCurrentDoor() {
  gCurrentDoor = FPrevious;
}

void DoorWrite(const std::string& AText) {
  DoorWrite(CurrentDoor(), AText);
}

void DoorWriteLn(const std::string& AText) {
  DoorWriteLn(CurrentDoor(), AText);
}

void DoorClrScr() {
  DoorClrScr(CurrentDoor());
}

void DoorDisplayFile(const std::string& AFileName) {
  DoorDisplayFile(CurrentDoor(), AFileName);
}

void DoorFlush() {
  DoorFlush(CurrentDoor());
}

void DoorTextAttr(uint8_t AAttr) {
  DoorTextAttr(CurrentDoor(), AAttr);
}

bool DoorCarrier() {
  return DoorCarrier(CurrentDoor());
}

char DoorReadKey() {
  return DoorReadKey(CurrentDoor());
}

std::string DoorInput(const std::string& ADefaultText, const std::string& AAllowedCharacters,
                      char APasswordCharacter, uint8_t AVisibleLength, uint8_t AMaxLength,
                      uint8_t AAttr) {
  return DoorInput(CurrentDoor(), ADefaultText, AAllowedCharacters, APasswordCharacter,
                   AVisibleLength, AMaxLength, AAttr);
}

void SetDoorTransport(TDoorTransport* ATransport) {
  CurrentDoor().SetTransport(ATransport);
}

void SetLocalConsoleCapture(std::string* ACapture) {
  CurrentDoor().Local.CaptureInto(ACapture);
}
