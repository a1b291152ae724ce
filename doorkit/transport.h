// Where the door kit's bytes go and come from: the local console, the
// caller's socket, or a scripted transport in tests.
#pragma once
#include <cstdint>
#include <string>

class TDoorTransport {
 public:
  virtual ~TDoorTransport() = default;
  // Sends the bytes as they are (any telnet escaping is the transport's job).
  // A transport may hold them until Flush.
  virtual void Send(const std::string& bytes) = 0;
  // Sends whatever Send still holds.
  virtual void Flush() {}
  // A byte is waiting; never blocks.
  virtual bool CharAvail() = 0;
  // The next waiting byte; only called after CharAvail reported one.
  virtual uint8_t ReadChar() = 0;
  // Blocks until a byte may be waiting or the connection changed, or until
  // ms milliseconds have passed (ms < 0: no time limit).
  virtual void WaitForInput(int64_t ms) = 0;
  // The connection is believed alive.
  virtual bool Carrier() = 0;
};
