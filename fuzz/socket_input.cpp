// The caller's socket, from received bytes to the keys the game reads. The
// input arrives in receives of sizes the input chooses; telnet commands,
// CR LF, CR NUL and escape sequences may be split between any two of them.
// What the door reads must not depend on where the splits fall.
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

#include "doorkit/comm.h"
#include "doorkit/keyboard.h"
#include "doorkit/keys.h"
#include "fuzz_support.h"

namespace {

// One receive returns at most this many bytes; larger pieces would be cut.
constexpr size_t kLargestPiece = 1024;

// The pieces the input is received in: piece lengths cycle through the
// chosen sizes (1 to 16 bytes each); with no sizes, pieces are as large as
// a receive takes.
std::vector<std::string> Pieces(const std::string& bytes, const std::string& sizes) {
  std::vector<std::string> pieces;
  size_t next = 0;
  for (size_t at = 0; at < bytes.size(); ++next) {
    size_t n =
        sizes.empty() ? kLargestPiece : 1 + static_cast<uint8_t>(sizes[next % sizes.size()]) % 16;
    pieces.push_back(bytes.substr(at, n));
    at += n;
  }
  return pieces;
}

// A caller on the other end of a packet socket pair: each piece is one
// packet, so each is one receive on the door's side; then the caller stops
// sending and reads the door's answers until the door lets go (a caller that
// closed with answers unread would reset the connection and cut off what the
// door has not read yet). The door kit adopts the door's end; the caller
// runs in a thread of its own, since the door may take pieces only as it
// reads them.
std::thread Connect(TDoorComm& comm, const std::vector<std::string>& pieces) {
  int fds[2];
  FUZZ_CHECK(::socketpair(AF_UNIX, SOCK_SEQPACKET, 0, fds) == 0);
  comm.CommOpen(fds[0]);
  return std::thread([caller = fds[1], &pieces] {
    for (const std::string& piece : pieces) {
      FUZZ_CHECK(::send(caller, piece.data(), piece.size(), MSG_NOSIGNAL) ==
                 static_cast<ssize_t>(piece.size()));
    }
    ::shutdown(caller, SHUT_WR);
    char answers[256];
    while (::recv(caller, answers, sizeof answers, 0) > 0) {
    }
    ::close(caller);
  });
}

// The cleaned bytes, read one by one until the caller is gone.
std::string CleanedBytes(const std::vector<std::string>& pieces) {
  TDoorComm comm;
  std::thread caller = Connect(comm, pieces);
  std::string out;
  for (;;) {
    comm.CommPeekChar();  // waits for a byte or the hang-up
    if (!comm.CommCharAvail()) break;
    out.push_back(static_cast<char>(comm.CommReadChar()));
  }
  FUZZ_CHECK(!comm.CommCarrier());
  comm.CommClose(false);
  caller.join();
  return out;
}

// The keys the game reads, each with whether it is an extended key, until
// the hang-up ends the session.
std::string Keys(const std::vector<std::string>& pieces) {
  TDoor door;
  PrepareDoor(door);
  door.SetTransport(&door.Comm);
  door.StdIO = false;
  std::thread caller = Connect(door.Comm, pieces);
  std::string keys;
  try {
    for (;;) {
      keys.push_back(DoorReadKey(door));
      keys.push_back(door.DoorLastKey.Extended ? 'x' : '.');
    }
  } catch (const TProgramEnded& e) {
    FUZZ_CHECK(e.Code == 0);
  }
  door.Comm.CommClose(false);
  caller.join();
  return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TFuzzInput in(data, size);
  const std::string sizes = in.Bytes(8);
  const std::string bytes = in.Rest();
  const auto whole = Pieces(bytes, "");
  const auto split = Pieces(bytes, sizes.empty() ? std::string(1, '\0') : sizes);

  const std::string cleaned = CleanedBytes(whole);
  FUZZ_CHECK(CleanedBytes(split) == cleaned);
  FUZZ_CHECK(cleaned.find(kLf) == std::string::npos);
  if (bytes.find_first_of(std::string("\r\n\0\xff", 4)) == std::string::npos) {
    FUZZ_CHECK(cleaned == bytes);
  }
  FUZZ_CHECK(Keys(split) == Keys(whole));
  return 0;
}
