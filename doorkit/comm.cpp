#include "doorkit/comm.h"

// Placeholder until the socket layer lands.
void CommOpen(int32_t) {}
bool CommCarrier() { return false; }
bool CommCharAvail() { return false; }
uint8_t CommPeekChar() { return 0; }
uint8_t CommReadChar() { return 0; }
void CommWrite(const std::string&) {}
void CommClose(bool) {}
void CommWaitForInput(int64_t) {}
std::string StripTelnetIAC(const std::string& ABlock) { return ABlock; }
TDoorTransport& SocketTransport() { return ConsoleTransport(); }
void CommResetState() {}
