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
void CommOpen(int32_t ACommNumber);
bool CommCarrier();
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

// The socket as a door transport.
TDoorTransport& SocketTransport();

// How long a caller may accept no output before the connection counts as
// lost (60 seconds unless changed; tests shorten it).
void CommSetSendStallLimit(int64_t AMs);

// Forgets the socket and the buffer (tests).
void CommResetState();
