/*
 * Adapts a door to the caller-terminal interface. Each method forwards to the matching door-kit
 * function on the door it holds, so output, keys, line input, carrier and time checks all go
 * through the transport the door uses at the time. The terminal keeps only a reference, so the
 * door must outlive it.
 */
#include "doorkit/door_terminal.h"

#include "doorkit/input.h"
#include "doorkit/keyboard.h"
#include "doorkit/output.h"

void TDoorTerminal::Write(const std::string& AText) {
  DoorWrite(FDoor, AText);
}

void TDoorTerminal::WriteLn(const std::string& AText) {
  DoorWriteLn(FDoor, AText);
}

void TDoorTerminal::ClrScr() {
  DoorClrScr(FDoor);
}

void TDoorTerminal::DisplayFile(const std::string& APath) {
  DoorDisplayFile(FDoor, APath);
}

void TDoorTerminal::Flush() {
  DoorFlush(FDoor);
}

TKey TDoorTerminal::ReadKey() {
  const char ch = DoorReadKey(FDoor);
  // Extended is read after DoorReadKey returns, so it describes this key.
  return {ch, FDoor.DoorLastKey.Extended};
}

std::string TDoorTerminal::ReadLine(const TLineRequest& R) {
  return DoorInput(FDoor, R.Default, R.Allowed, R.PasswordChar, R.VisibleLength, R.MaxLength,
                   R.Attr);
}

bool TDoorTerminal::Carrier() {
  return DoorCarrier(FDoor);
}

int32_t TDoorTerminal::SecondsLeft() {
  return DoorSecondsLeft(FDoor);
}

bool TDoorTerminal::HasAnsi() {
  return DoorCallerHasAnsi(FDoor);
}

int32_t TDoorTerminal::Node() {
  return FDoor.DoorDropInfo.Node;
}

void TDoorTerminal::SysopNotice(const std::string& ALine) {
  if (!FDoor.StdIO) FDoor.Local.Write(ALine + "\r\n");
}
