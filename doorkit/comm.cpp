#include "doorkit/comm.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include "doorkit/crt.h"
#include "doorkit/keys.h"
#include "doorkit/telnet.h"

namespace {

constexpr size_t kReceiveSize = 1024;
// Output is queued and sent in one piece when the door waits; a queue this
// large is sent at once.
constexpr size_t kOutputQueueLimit = 16 * 1024;

int PollTimeout(int64_t ms) {
  if (ms < 0) return -1;
  return ms > INT_MAX ? INT_MAX : static_cast<int>(ms);
}

}  // namespace

bool TDoorComm::TLineEndFilter::Take(uint8_t& c) {
  auto previous = FState;
  FState = leNone;
  if (c == kCr) {
    FState = leAfterCR;
    return true;
  }
  if (c == kLf && previous == leAfterCR) {
    FState = leAfterCRLF;
    return false;
  }
  if (c == 0 && previous != leNone) return false;
  if (c == kLf) c = kCr;
  return true;
}

void TDoorComm::CleanInto(const uint8_t* data, size_t size) {
  FBuffer.clear();
  FReadPos = 0;
  for (size_t i = 0; i < size; ++i) {
    uint8_t c = data[i];
    if (FTelnet.Take(c) && FLineEnds.Take(c)) FBuffer.push_back(static_cast<char>(c));
  }
  // Answers go out at once: the client may be waiting for them before it
  // sends the next key.
  const std::string replies = FTelnet.TakeReplies();
  if (!replies.empty()) {
    FOutput += replies;
    CommFlush();
  }
}

// One receive attempt, made only while the buffer is empty; never waits.
void TDoorComm::ReceiveData() {
  if (FCommNumber < 0) return;
  pollfd p{FCommNumber, POLLIN, 0};
  if (::poll(&p, 1, 0) <= 0) return;
  if (p.revents & POLLNVAL) {
    FCarrier = false;  // not an open descriptor: nobody can be on the other end
    return;
  }
  uint8_t data[kReceiveSize];
  ssize_t n = ::recv(FCommNumber, data, sizeof data, 0);
  if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) return;
  if (n <= 0) {
    FCarrier = false;
    return;
  }
  CleanInto(data, static_cast<size_t>(n));
}

// Waits until the socket can take more bytes. False when it took none for
// the whole stall limit.
bool TDoorComm::WaitUntilWritable() {
  pollfd p{FCommNumber, POLLOUT, 0};
  int ready = ::poll(&p, 1, static_cast<int>(FSendStallLimitMs));
  return ready != 0;
}

// Sends every byte. Sends never block in the kernel, so a caller who stops
// reading is noticed after the stall limit and treated as gone; once the
// caller is gone (or the BBS has signalled a hang-up), what does not fit at
// once is dropped without waiting.
void TDoorComm::SendAll(const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size() && FCommNumber >= 0) {
    ssize_t n =
        ::send(FCommNumber, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n >= 0) {
      done += static_cast<size_t>(n);
    } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
      if (!FCarrier || HangupSignalPending() || !WaitUntilWritable()) {
        FCarrier = false;
        return;
      }
    } else if (errno != EINTR) {
      return;  // the caller is gone; the next receive notices
    }
  }
}

std::string CommHandleProblem(int32_t ACommNumber) {
  const std::string number = std::to_string(ACommNumber);
  if (ACommNumber < 0 || ::fcntl(ACommNumber, F_GETFD) < 0) {
    return "socket " + number + " is not an open connection";
  }
  struct stat st {};
  if (::fstat(ACommNumber, &st) != 0 || !S_ISSOCK(st.st_mode)) {
    return "handle " + number + " is not a socket";
  }
  return std::string();
}

void TDoorComm::CommOpen(int32_t ACommNumber) {
  FCommNumber = ACommNumber;
  int flags = ::fcntl(FCommNumber, F_GETFL);
  if (flags < 0) {
    if (errno == EBADF) FCarrier = false;
    return;
  }
  ::fcntl(FCommNumber, F_SETFL, flags & ~O_NONBLOCK);
  // Output goes out in one piece when the door waits for the caller; holding
  // it back further for acknowledgements would only stall every prompt.
  int on = 1;
  ::setsockopt(FCommNumber, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

bool TDoorComm::CommCharAvail() {
  if (BufferEmpty()) ReceiveData();
  return !BufferEmpty();
}

uint8_t TDoorComm::CommPeekChar() {
  while (BufferEmpty() && FCarrier && FCommNumber >= 0 && !HangupSignalPending()) {
    CommWaitForInput(-1);
    ReceiveData();
  }
  // With the caller gone there is nothing left to wait for.
  return BufferEmpty() ? 0 : static_cast<uint8_t>(FBuffer[FReadPos]);
}

uint8_t TDoorComm::CommReadChar() {
  uint8_t c = CommPeekChar();
  if (!BufferEmpty()) ++FReadPos;
  return c;
}

void TDoorComm::CommWrite(const std::string& AText) {
  if (FCommNumber < 0) return;
  for (char c : AText) {
    FOutput.push_back(c);
    if (static_cast<uint8_t>(c) == kIac) FOutput.push_back(c);
  }
  if (FOutput.size() >= kOutputQueueLimit) CommFlush();
}

void TDoorComm::CommFlush() {
  if (FOutput.empty()) return;
  SendAll(FOutput);
  FOutput.clear();
}

void TDoorComm::CommClose(bool ADisconnect) {
  if (FCommNumber < 0) return;
  CommFlush();
  if (ADisconnect) ::shutdown(FCommNumber, SHUT_RDWR);
  ::close(FCommNumber);
  // The number may be handed to the next file opened; never touch it again.
  FCommNumber = -1;
}

void TDoorComm::CommWaitForInput(int64_t ms) {
  if (!BufferEmpty() || FCommNumber < 0 || HangupSignalPending()) return;
  // A hang-up signal wakes the wait too, even one that came just before it.
  pollfd p[2] = {{FCommNumber, POLLIN, 0}, {HangupSignalFd(), POLLIN, 0}};
  ::poll(p, p[1].fd >= 0 ? 2 : 1, PollTimeout(ms));
}

void TDoorComm::CommOfferTelnetOptions() {
  FOutput += FTelnet.Offer();
}
