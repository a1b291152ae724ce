/*
 * Tests TDoorComm over a live socket. Input is checked for telnet command removal and line-end
 * folding, also across receive boundaries. Output is checked for holding until flush, doubling of
 * byte 0xFF, partial sends to slow readers and the send stall limit. Hang-up signals, peer close
 * and the carrier state are covered too. CommTest gives each test a fresh socket pair: CommOpen
 * adopts the door's end, and the test writes and reads the caller's end directly. Disconnect must
 * run before Connect is reused, as the telnet table loop does.
 */
#include "doorkit/comm.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include "doorkit/crt.h"

namespace {

using namespace std::string_literals;

// A connected socket pair: the door adopts one end, the test plays the caller
// on the other.
class CommTest : public ::testing::Test {
 protected:
  void SetUp() override { Connect(); }
  void TearDown() override { Disconnect(); }

  void Connect() {
    int fds[2];
    // A Unix stream pair; TcpPair makes a TCP connection for the checks that need one.
    ASSERT_EQ(0, ::socketpair(AF_UNIX, SOCK_STREAM, 0, fds));
    Door = fds[0];
    Caller = fds[1];
    // A new TDoorComm drops any filter or output state left from the previous connection.
    Comm = TDoorComm();
    Comm.CommOpen(Door);
  }

  void Disconnect() {
    // CommClose(false) still sends any queued output, as the held-output test relies on.
    Comm.CommClose(false);
    HangUp();
    Comm = TDoorComm();
  }

  void HangUp() {
    // Marking the end closed lets HangUp and Disconnect both run without closing it twice.
    if (Caller >= 0) ::close(Caller);
    Caller = -1;
  }

  void CallerSends(const std::string& bytes) {
    // A single write must take every byte; large pastes rely on the door reading at the same time.
    ASSERT_EQ(static_cast<ssize_t>(bytes.size()), ::write(Caller, bytes.data(), bytes.size()));
  }

  // Everything the door can read right now, without waiting.
  std::string DrainDoor() {
    std::string out;
    while (Comm.CommCharAvail()) out.push_back(static_cast<char>(Comm.CommReadChar()));
    return out;
  }

  // Each chunk arrives in a receive of its own.
  std::string ReceiveInChunks(const std::vector<std::string>& chunks) {
    std::string out;
    for (const auto& chunk : chunks) {
      CallerSends(chunk);
      out += DrainDoor();
    }
    return out;
  }

  // A timeout of 0 polls without waiting.
  bool CallerHasData(int timeoutMs = 0) const {
    pollfd p{Caller, POLLIN, 0};
    return ::poll(&p, 1, timeoutMs) > 0;
  }

  std::string CallerReads(size_t count) const {
    std::string got;
    char buf[65536];
    // Reads until count bytes arrive or 5 seconds pass with no data, so it may return fewer.
    while (got.size() < count && CallerHasData(5000)) {
      ssize_t n = ::read(Caller, buf, sizeof buf);
      if (n <= 0) break;
      got.append(buf, static_cast<size_t>(n));
    }
    return got;
  }

  TDoorComm Comm;
  int Door = -1;
  int Caller = -1;
};

// A subnegotiation is capped at 512 bytes after IAC SB. With 700 x's, 512 are swallowed and 188
// pass through; 400 plus 112 across two receives are exactly swallowed. 0x18, 509 x's and IAC SE
// make 512, so the last case still ends normally.
TEST_F(CommTest, TelnetCommandsAndLineEndsAreCleaned) {
  struct {
    const char* what;
    std::vector<std::string> chunks;
    std::string expected;
  } cases[] = {
      {"IAC WILL ECHO",
       {"\xff\xfb\x01"
        "A"},
       "A"},
      {"IAC IAC", {"\xff\xff"}, "\xff"},
      {"terminal-type subnegotiation",
       {"\xff\xfa\x18\x00x\xff\xf0"
        "B"s},
       "B"},
      {"IAC IAC inside a subnegotiation",
       {"\xff\xfa\x18\xff\xff\xf0q\xff\xf0"
        "C"},
       "C"},
      {"IAC NOP, IAC GA",
       {"a\xff\xf1"
        "b\xff\xf9"
        "c"},
       "abc"},
      {"line ends", {"A\r\nB\n"}, "A\rB\r"},
      {"CR NUL", {"\r\0"s}, "\r"},
      {"CR LF NUL", {"\r\n\0x"s}, "\rx"},
      {"CR LF LF", {"\r\n\n"}, "\r\r"},
      {"LF NUL keeps the NUL", {"\n\0"s}, "\r\0"s},
      {"telnet command between CR and LF", {"\r\xff\xf1\n"}, "\r"},
      // Split across two receives.
      {"IAC at the end of a block",
       {"A\xff",
        "\xfb\x01"
        "B"},
       "AB"},
      {"escaped 255 split", {"\xff", "\xff"}, "\xff"},
      {"option byte in the next block",
       {"\xff\xfd",
        "\x01"
        "D"},
       "D"},
      {"subnegotiation split",
       {"\xff\xfa\x18",
        "\x00xterm\xff\xf0"
        "E"s},
       "E"},
      {"IAC SE split",
       {"\xff\xfa\x18x\xff",
        "\xf0"
        "F"},
       "F"},
      {"IAC IAC in a subnegotiation split", {"\xff\xfa\x01\xff", "\xff\xf0", "G\xff\xf0H"}, "H"},
      {"CR LF split", {"A\r", "\nB"}, "A\rB"},
      {"CR NUL split", {"\r", "\0"s}, "\r"},
      {"CR then an ordinary byte", {"A\r", "B"}, "A\rB"},
      {"CR then CR", {"\r", "\r\n"}, "\r\r"},
      // A subnegotiation that never ends swallows 512 bytes, its IAC SE
      // included, and no more.
      {"unending subnegotiation",
       {"\xff\xfa" + std::string(700, 'x') + "keys"},
       std::string(188, 'x') + "keys"},
      {"unending subnegotiation over receives",
       {"\xff\xfa" + std::string(400, 'x'), std::string(112, 'y') + "keys"},
       "keys"},
      {"longest subnegotiation that still ends",
       {"\xff\xfa\x18" + std::string(509, 'x') + "\xff\xf0" + "k"},
       "k"},
  };
  // Reconnecting per case keeps filter state from leaking between cases.
  for (const auto& c : cases) {
    Disconnect();
    Connect();
    EXPECT_EQ(c.expected, ReceiveInChunks(c.chunks)) << c.what;
  }
}

// StripTelnetIAC carries no state between calls. A trailing lone 0xFF is dropped, and an
// unfinished subnegotiation swallows the rest of the block.
TEST_F(CommTest, StripTelnetIACTakesOneBlock) {
  EXPECT_EQ("A", StripTelnetIAC("\xff\xfb\x01"
                                "A"));
  EXPECT_EQ("A", StripTelnetIAC("A\xff"));
  EXPECT_EQ("x\xffy", StripTelnetIAC("x\xff\xffy"));
  EXPECT_EQ("", StripTelnetIAC("\xff\xfa\x18 unfinished"));
}

TEST_F(CommTest, TelnetOfferGoesOutOnceAndAnswersGoOutAtOnce) {
  // The offer is queued with the text and goes out on the flush, ahead of "hi".
  Comm.CommOfferTelnetOptions();
  Comm.CommWrite("hi");
  Comm.CommFlush();
  EXPECT_EQ("\xff\xfb\x01\xff\xfb\x03hi", CallerReads(8));
  // The client agrees, and asks for a window-size report the door refuses;
  // the refusal is sent while the door is still waiting for a key.
  CallerSends("\xff\xfd\x01\xff\xfd\x03\xff\xfb\x1f");
  // Every byte sent was a telnet command, so no key reaches the door; reading them still sends the
  // refusal without any flush.
  EXPECT_EQ("", DrainDoor());
  EXPECT_EQ("\xff\xfe\x1f", CallerReads(3));
  // The client's agreements to the door's own offers draw no reply, so within 50 ms only the
  // three-byte refusal arrives.
  EXPECT_FALSE(CallerHasData(50));
}

TEST_F(CommTest, LargePasteArrivesWholeAndInOrder) {
  std::string paste;
  for (int i = 0; i < 100000; ++i) paste.push_back(static_cast<char>('a' + i % 26));
  // A sender thread is used because 100000 bytes will not fit in the socket buffer; the door waits
  // up to 100 ms per round, within 10 seconds overall.
  std::thread caller([&] { CallerSends(paste); });
  std::string got;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (got.size() < paste.size() && std::chrono::steady_clock::now() < deadline) {
    Comm.CommWaitForInput(100);
    got += DrainDoor();
  }
  caller.join();
  EXPECT_EQ(paste, got);
}

TEST_F(CommTest, OutputIsHeldWithByteIacDoubledUntilFlushed) {
  // CommWrite and Send both double 0xFF and hold the result; the empty write sends nothing. After
  // Flush, CommFlush finds nothing left.
  Comm.CommWrite("x\xffy");
  Comm.Send("\xff");
  Comm.CommWrite("");
  EXPECT_FALSE(CallerHasData());
  Comm.Flush();
  EXPECT_EQ("x\xff\xffy\xff\xff", CallerReads(6));
  Comm.CommFlush();
  EXPECT_FALSE(CallerHasData());

  // A large queue does not wait for the flush; closing sends the rest.
  for (int i = 0; i < 20; ++i) Comm.CommWrite(std::string(1000, 'a'));
  EXPECT_TRUE(CallerHasData(1000));
  Comm.CommWrite("bye");
  Comm.CommClose(false);
  EXPECT_EQ(std::string(20000, 'a') + "bye", CallerReads(20003));
}

TEST_F(CommTest, SlowCallerGetsEveryByte) {
  // A small send buffer and a non-blocking handle force partial sends.
  int small = 4096;
  ::setsockopt(Door, SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
  ::fcntl(Door, F_SETFL, ::fcntl(Door, F_GETFL) | O_NONBLOCK);
  std::string text;
  // Every byte value appears, and each 0xFF is doubled: 1171 of them, so 301171 bytes are
  // expected.
  for (int i = 0; i < 300000; ++i) text.push_back(static_cast<char>(i % 256));
  std::string expected;
  for (char c : text) {
    expected.push_back(c);
    if (c == '\xff') expected.push_back(c);
  }
  std::string got;
  // The reader runs at the same time so that CommWrite's partial sends can complete.
  std::thread caller([&] { got = CallerReads(expected.size()); });
  Comm.CommWrite(text);
  caller.join();
  EXPECT_TRUE(got == expected) << "got " << got.size() << " of " << expected.size() << " bytes";
}

TEST_F(CommTest, HangupSignalWakesAWaitForInput) {
  // SIGTERM raised before the wait is remembered: the wait returns at once and the next read gives
  // 0.
  CatchConnectionSignals();
  std::raise(SIGTERM);  // before the wait begins
  auto start = std::chrono::steady_clock::now();
  Comm.CommWaitForInput(5000);
  EXPECT_EQ(0, Comm.CommReadChar());
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000));
  ReleaseConnectionSignals();
}

TEST_F(CommTest, CallerWhoStopsReadingIsDroppedAfterTheStallLimit) {
  // With a 100 ms limit and nobody reading, 4 MiB cannot be sent. The write gives up well within 3
  // seconds and carrier drops.
  Comm.CommSetSendStallLimit(100);
  auto start = std::chrono::steady_clock::now();
  Comm.CommWrite(std::string(4 * 1024 * 1024, 'x'));
  auto took = std::chrono::steady_clock::now() - start;
  EXPECT_FALSE(Comm.CommCarrier());
  EXPECT_LT(took, std::chrono::seconds(3));
  // Once the caller counts as gone, later output (the closing messages, the
  // rest of a screen) must not wait out the limit again for every send.
  Comm.CommSetSendStallLimit(60000);
  start = std::chrono::steady_clock::now();
  // After carrier loss, three 1 MiB writes must return without waiting out the 60-second limit
  // each.
  for (int i = 0; i < 3; ++i) Comm.CommWrite(std::string(1024 * 1024, 'y'));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

TEST_F(CommTest, HangupSignalEndsTheWaitForACallerWhoStopsReading) {
  CatchConnectionSignals();
  pthread_t door = ::pthread_self();
  // A second thread sends SIGTERM to this thread after 200 ms while CommWrite is blocked on a
  // caller who never reads.
  std::thread bbs([door] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ::pthread_kill(door, SIGTERM);
  });
  auto start = std::chrono::steady_clock::now();
  Comm.CommWrite(std::string(4 * 1024 * 1024, 'x'));
  auto took = std::chrono::steady_clock::now() - start;
  bbs.join();
  EXPECT_LT(took, std::chrono::seconds(10));  // not the minute of the stall limit
  EXPECT_FALSE(Comm.CommCarrier());
  ReleaseConnectionSignals();
}

TEST_F(CommTest, PeerCloseDropsCarrierAfterTheLastBytes) {
  // Bytes sent before the hang-up still arrive. Carrier stays up until they are drained; the next
  // check sees the close, and both carrier checks go false.
  CallerSends("hi");
  HangUp();
  EXPECT_TRUE(Comm.CommCarrier());
  EXPECT_EQ("hi", DrainDoor());
  EXPECT_FALSE(Comm.CommCharAvail());
  EXPECT_FALSE(Comm.CommCarrier());
  EXPECT_FALSE(Comm.Carrier());
  // A gone caller must neither kill the process nor block it.
  Comm.CommWrite("bye");
  // With no carrier, a wait with no time limit returns, and a read gives 0.
  Comm.CommWaitForInput(-1);
  EXPECT_EQ(0, Comm.CommReadChar());
}

TEST_F(CommTest, WaitForInputWakesOnDataAndHangUp) {
  auto start = std::chrono::steady_clock::now();
  // An idle wait lasts about its timeout; the 40 ms lower bound allows for timer slack.
  Comm.CommWaitForInput(50);
  auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_GE(waited, std::chrono::milliseconds(40));

  std::thread caller([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    CallerSends("k");
  });
  Comm.CommWaitForInput(-1);
  caller.join();
  // The wait leaves the byte buffered: CommPeekChar does not consume it, and ReadChar does.
  EXPECT_TRUE(Comm.CharAvail());
  EXPECT_EQ('k', Comm.CommPeekChar());
  EXPECT_EQ('k', Comm.ReadChar());

  // A hang-up ends a 5-second wait early.
  HangUp();
  start = std::chrono::steady_clock::now();
  Comm.CommWaitForInput(5000);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000));
}

// A TCP connection on the loopback interface: door's end, caller's end.
void TcpPair(int& door, int& caller) {
  // The zero-filled address leaves port 0, so the system picks one, and getsockname reads it back.
  int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  ASSERT_EQ(0, ::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr));
  ASSERT_EQ(0, ::listen(listener, 1));
  ASSERT_EQ(0, ::getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len));
  caller = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_EQ(0, ::connect(caller, reinterpret_cast<sockaddr*>(&addr), sizeof addr));
  // The accepted end is non-blocking, so the test can check that CommOpen clears it.
  door = ::accept4(listener, nullptr, nullptr, SOCK_NONBLOCK);
  ::close(listener);
  ASSERT_GE(door, 0);
}

TEST_F(CommTest, OpenMakesTheHandleBlockingAndSendsWithoutDelay) {
  Disconnect();
  TcpPair(Door, Caller);
  Comm.CommOpen(Door);
  EXPECT_EQ(0, ::fcntl(Door, F_GETFL) & O_NONBLOCK);
  int noDelay = 0;
  socklen_t size = sizeof noDelay;
  ASSERT_EQ(0, ::getsockopt(Door, IPPROTO_TCP, TCP_NODELAY, &noDelay, &size));
  EXPECT_NE(0, noDelay);
  EXPECT_TRUE(Comm.CommCarrier());
}

TEST_F(CommTest, HandleThatIsNotOpenHasNoCarrier) {
  Disconnect();
  // The descriptor is closed before CommOpen, which must report no carrier; Comm is then reset so
  // that TearDown closes a fresh object.
  int fd = ::open("/dev/null", O_RDONLY);
  ASSERT_GE(fd, 0);
  ::close(fd);
  Comm.CommOpen(fd);
  EXPECT_FALSE(Comm.CommCarrier());
  Comm = TDoorComm();
}

TEST_F(CommTest, CloseWithDisconnectEndsTheConnection) {
  // CommClose(true) ends the connection, and the caller reads end of file. Later writes, reads and
  // a second close do nothing.
  Comm.CommClose(true);
  char c;
  EXPECT_EQ(0, ::read(Caller, &c, 1));
  // Later writes and reads go nowhere; closing again does nothing.
  Comm.CommWrite("late");
  EXPECT_FALSE(Comm.CommCharAvail());
  Comm.CommClose(true);
}

}  // namespace
