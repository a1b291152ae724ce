// Telnet on the caller's connection: the commands are taken out of the
// received bytes, and the option negotiation is answered.
#pragma once
#include <array>
#include <cstdint>
#include <string>

// Bytes in, data and answers out. The state lives on between calls, so a
// command split across two receives is still recognised.
//
// The door offers to echo and to suppress go-ahead (the client then sends
// every key as it is typed and stops echoing locally). It accepts the
// client's own suppress-go-ahead and refuses every other option. A request
// for the state an option is already in gets no answer, so the two sides
// can never answer each other in a loop, and a client that a BBS already
// brought into this state simply ignores the offer.
class TTelnetFilter {
 public:
  // The opening offer, IAC WILL ECHO IAC WILL SGA; sent once at start-up.
  std::string Offer();
  // The data among the received bytes (IAC IAC gives one byte 255).
  std::string Filter(const std::string& ABytes);
  // True when the byte is data; commands are consumed one byte at a time.
  bool Take(uint8_t c);
  // The answers owed to the client since the last call.
  std::string TakeReplies();

 private:
  // Where an option stands on one side of the connection.
  enum TOptionState : uint8_t { osNo, osYes, osAsked };

  void Negotiate(uint8_t command, uint8_t option);
  void Reply(uint8_t command, uint8_t option);
  bool CountSubnegotiationByte();

  enum { tsData, tsCommand, tsOption, tsSub, tsSubIac } FState = tsData;
  uint8_t FCommand = 0;
  int FSubBytes = 0;
  std::array<TOptionState, 256> FOurs{};    // options the door performs
  std::array<TOptionState, 256> FTheirs{};  // options the client performs
  std::string FReplies;
};

// Telnet commands removed from one received block (answers are dropped).
std::string StripTelnetIAC(const std::string& ABlock);
