#include "doorkit/crt.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "doorkit/transport.h"

namespace {

uint8_t gTextAttr = 7;

}  // namespace

uint8_t GetTextAttr() { return gTextAttr; }

void SetTextAttr(uint8_t AAttr) { gTextAttr = AAttr; }

void SetTextColour(uint8_t AColour) {
  gTextAttr = static_cast<uint8_t>((gTextAttr & 0x70) | (AColour & 0x8F));
}

void SetTextBackground(uint8_t AColour) {
  gTextAttr = static_cast<uint8_t>((gTextAttr & 0x8F) | ((AColour << 4) & 0x70));
}

void ConsoleWrite(const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return;  // the caller is gone; the checks notice
    }
    done += static_cast<size_t>(n);
  }
}

namespace {

// Standard input and output. Keys are read as bytes as they come.
class TConsoleTransport : public TDoorTransport {
 public:
  void Send(const std::string& bytes) override { ConsoleWrite(bytes); }

  bool CharAvail() override {
    if (FHave) return true;
    if (FEof) return false;
    pollfd p{STDIN_FILENO, POLLIN, 0};
    if (::poll(&p, 1, 0) <= 0) return false;
    return Fill();
  }

  uint8_t ReadChar() override {
    FHave = false;
    return FByte;
  }

  void WaitForInput(int64_t ms) override {
    if (FHave || FEof) return;
    pollfd p{STDIN_FILENO, POLLIN, 0};
    ::poll(&p, 1, ms < 0 ? -1 : static_cast<int>(ms));
  }

  bool Carrier() override { return !FEof; }

 private:
  bool Fill() {
    unsigned char c;
    ssize_t n;
    do {
      n = ::read(STDIN_FILENO, &c, 1);
    } while (n < 0 && errno == EINTR);
    if (n <= 0) {
      FEof = n == 0 || errno != EAGAIN;
      return false;
    }
    FByte = c;
    FHave = true;
    return true;
  }

  bool FHave = false;
  bool FEof = false;
  uint8_t FByte = 0;
};

TDoorTransport* gTransport = nullptr;

}  // namespace

TDoorTransport& ConsoleTransport() {
  static TConsoleTransport console;
  return console;
}

TDoorTransport& DoorTransport() { return gTransport ? *gTransport : ConsoleTransport(); }

void SetDoorTransport(TDoorTransport* transport) { gTransport = transport; }
