// The caller's terminal served by a door: what the door's start-up connected
// (the console or the caller's socket), or a test's transport.
#pragma once
#include "doorkit/caller_terminal.h"
#include "doorkit/door_session.h"

class TDoorTerminal final : public TTerminal {
 public:
  explicit TDoorTerminal(TDoor& ADoor) : FDoor(ADoor) {}

  void Write(const std::string& AText) override;
  void WriteLn(const std::string& AText = std::string()) override;
  void ClrScr() override;
  void DisplayFile(const std::string& APath) override;
  void Flush() override;
  TKey ReadKey() override;
  std::string ReadLine(const TLineRequest& ARequest) override;
  bool Carrier() override;
  int32_t SecondsLeft() override;
  bool HasAnsi() override;
  int32_t Node() override;
  void SysopNotice(const std::string& ALine) override;

 private:
  TDoor& FDoor;
};
