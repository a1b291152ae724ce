// A scripted door transport: captures every byte sent and hands out scripted
// input. Waiting with no input left moves the test clock on, so idle and time
// limits can be tested; waiting for ever with nothing scripted ends the test.
#pragma once
#include <deque>
#include <stdexcept>
#include <string>

#include "doorkit/transport.h"
#include "platform/clock.h"

class TTestTransport : public TDoorTransport {
 public:
  void Send(const std::string& bytes) override { Output += bytes; }
  bool CharAvail() override { return !Input.empty(); }
  uint8_t ReadChar() override {
    uint8_t c = static_cast<uint8_t>(Input.front());
    Input.pop_front();
    return c;
  }
  void WaitForInput(int64_t ms) override {
    if (!Input.empty()) return;
    if (ms < 0) {
      if (!CarrierUp) return;
      throw std::runtime_error("test transport: waiting for input that was never scripted");
    }
    if (++Waits > MaxWaits) throw std::runtime_error("test transport: waited too long");
    AdvanceTestClock(ms);
  }
  bool Carrier() override { return CarrierUp; }

  void Type(const std::string& keys) { Input.insert(Input.end(), keys.begin(), keys.end()); }
  std::string TakeOutput() {
    std::string out;
    out.swap(Output);
    return out;
  }

  std::string Output;
  std::deque<char> Input;
  bool CarrierUp = true;
  int Waits = 0;
  int MaxWaits = 100000;
};
