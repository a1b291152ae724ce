// The caller's socket, inherited from the BBS: receive buffer, telnet
// filtering, line-end normalisation, carrier, and output escaping.
#pragma once
#include <cstdint>
#include <string>

#include "doorkit/telnet.h"
#include "doorkit/transport.h"

// Why the handle cannot be the caller's connection ("socket 7 is not an
// open connection", "handle 7 is not a socket"); empty when it can.
std::string CommHandleProblem(int32_t ACommNumber);

// The caller's socket as a door transport, with its receive buffer, the
// output not sent yet and the telnet state.
class TDoorComm final : public TDoorTransport {
 public:
  void CommOpen(int32_t ACommNumber);
  bool CommCarrier() const { return FCarrier; }
  bool CommCharAvail();
  // Waits for a byte; returns 0 when the caller is gone (or a hang-up signal
  // came) and nothing is left.
  uint8_t CommPeekChar();
  uint8_t CommReadChar();
  // Queues the text with every byte 255 doubled; the queue is sent by
  // CommFlush, by CommClose, or at once when it grows large.
  void CommWrite(const std::string& AText);
  // Sends what is queued.
  void CommFlush();
  // Sends what is queued, then lets go of the socket.
  void CommClose(bool ADisconnect);
  // Blocks until the socket is readable, a hang-up signal arrives, or ms
  // milliseconds pass (ms < 0: no limit).
  void CommWaitForInput(int64_t ms);
  // Queues the door's telnet offer (server echo, no go-ahead); the client's
  // answers are handled as they arrive.
  void CommOfferTelnetOptions();
  // How long a caller may accept no output before the connection counts as
  // lost (60 seconds unless changed; tests shorten it).
  void CommSetSendStallLimit(int64_t AMs) { FSendStallLimitMs = AMs; }

  void Send(const std::string& bytes) override { CommWrite(bytes); }
  void Flush() override { CommFlush(); }
  bool CharAvail() override { return CommCharAvail(); }
  uint8_t ReadChar() override { return CommReadChar(); }
  void WaitForInput(int64_t ms) override { CommWaitForInput(ms); }
  bool Carrier() override { return CommCarrier(); }

 private:
  // Turns CR LF and CR NUL into CR and a lone LF into CR. The CR that opens a
  // pair is remembered across receives, so a pair split between two of them
  // still gives one CR. After CR LF a NUL is dropped as well (CR LF NUL is CR).
  class TLineEndFilter {
   public:
    // False when c is dropped; otherwise c is what the caller gets.
    bool Take(uint8_t& c);

   private:
    enum { leNone, leAfterCR, leAfterCRLF } FState = leNone;
  };

  bool BufferEmpty() const { return FReadPos >= FBuffer.size(); }
  void CleanInto(const uint8_t* data, size_t size);
  void ReceiveData();
  bool WaitUntilWritable();
  void SendAll(const std::string& bytes);

  int32_t FCommNumber = -1;
  bool FCarrier = true;
  std::string FBuffer;  // cleaned bytes; FBuffer[FReadPos..] not yet handed out
  size_t FReadPos = 0;
  std::string FOutput;  // escaped output not sent yet
  TTelnetFilter FTelnet;
  TLineEndFilter FLineEnds;
  // How long a caller may take no output at all before the connection counts
  // as lost: a client that stops reading must not hold the door for ever.
  int64_t FSendStallLimitMs = 60000;
};
