#include "doorkit/door_terminal.h"

#include "doorkit/comm.h"
#include "doorkit/crt.h"
#include "doorkit/door.h"

void TDoorTerminal::Write(const std::string& AText) {
  DoorWrite(AText);
}

void TDoorTerminal::WriteLn(const std::string& AText) {
  DoorWriteLn(AText);
}

void TDoorTerminal::ClrScr() {
  DoorClrScr();
}

void TDoorTerminal::DisplayFile(const std::string& APath) {
  DoorDisplayFile(APath);
}

void TDoorTerminal::Flush() {
  DoorFlush();
}

TKey TDoorTerminal::ReadKey() {
  const char ch = DoorReadKey();
  return {ch, DoorLastKey.Extended};
}

std::string TDoorTerminal::ReadLine(const TLineRequest& R) {
  return DoorInput(R.Default, R.Allowed, R.PasswordChar, R.VisibleLength, R.MaxLength, R.Attr);
}

bool TDoorTerminal::Carrier() {
  return DoorCarrier();
}

int32_t TDoorTerminal::SecondsLeft() {
  return DoorSecondsLeft();
}

bool TDoorTerminal::HasAnsi() {
  return DoorCallerHasAnsi();
}

int32_t TDoorTerminal::Node() {
  return DoorDropInfo.Node;
}

void TDoorTerminal::SysopNotice(const std::string& ALine) {
  if (!StdIO) LocalWrite(ALine + "\r\n");
}
