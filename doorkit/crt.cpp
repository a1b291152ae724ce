#include "doorkit/crt.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>

#include "doorkit/ansi.h"
#include "doorkit/keys.h"
#include "platform/program_end.h"

namespace {

bool StdoutWritableNow() {
  pollfd p{STDOUT_FILENO, POLLOUT, 0};
  return ::poll(&p, 1, 0) > 0 && (p.revents & POLLOUT);
}

}  // namespace

void ConsoleWrite(const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    size_t count = bytes.size() - done;
    // After a hang-up signal nothing may hold up the way out: only what the
    // output takes at once is written, the rest is dropped.
    if (HangupSignalPending()) {
      if (!StdoutWritableNow()) return;
      count = std::min<size_t>(count, PIPE_BUF);
    }
    ssize_t n = ::write(STDOUT_FILENO, bytes.data() + done, count);
    if (n < 0) {
      if (errno == EINTR) continue;
      return;  // the caller is gone; the checks notice
    }
    done += static_cast<size_t>(n);
  }
}

// ---------------------------------------------------------------------------
// Local messages

bool TLocalConsole::IsTerminal() const {
  return FCapture == nullptr && ::isatty(STDOUT_FILENO) == 1;
}

void TLocalConsole::Write(const std::string& AText) {
  if (FCapture) {
    *FCapture += AText;
  } else {
    ConsoleWrite(AText);
  }
}

void TLocalConsole::ClrScr() {
  if (IsTerminal()) Write(AnsiClrScr());
}

void TLocalConsole::SetColour(uint8_t AAttr) {
  if (IsTerminal()) Write(AnsiTextAttr(AAttr, AAttr));
}

// ---------------------------------------------------------------------------
// Exit actions on a normal return from main()

void RunExitActionsAtExit() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  // Registered after the first exit action exists, so the list of actions
  // is still alive when the handler runs.
  std::atexit([] { RunExitActions(); });
}

// ---------------------------------------------------------------------------
// Signals

namespace {

const int kConnectionSignals[] = {SIGHUP, SIGTERM, SIGINT, SIGPIPE};
constexpr int kSignalCount = sizeof(kConnectionSignals) / sizeof(kConnectionSignals[0]);

volatile sig_atomic_t gHangupSignal = 0;
int gSignalPipe[2] = {-1, -1};
bool gSignalsCaught = false;
struct sigaction gOldActions[kSignalCount];

void OnHangupSignal(int) {
  int savedErrno = errno;
  gHangupSignal = 1;
  if (gSignalPipe[1] >= 0) {
    char byte = 1;
    if (::write(gSignalPipe[1], &byte, 1) < 0) {
      // The pipe is full: it is readable already.
    }
  }
  errno = savedErrno;
}

void DrainSignalPipe() {
  if (gSignalPipe[0] < 0) return;
  char buf[64];
  while (::read(gSignalPipe[0], buf, sizeof buf) > 0) {
  }
}

}  // namespace

void CatchConnectionSignals() {
  if (gSignalsCaught) return;
  if (gSignalPipe[0] < 0 && ::pipe2(gSignalPipe, O_NONBLOCK | O_CLOEXEC) != 0) {
    gSignalPipe[0] = gSignalPipe[1] = -1;  // the flag alone still works
  }
  for (int i = 0; i < kSignalCount; ++i) {
    struct sigaction action {};
    action.sa_handler = kConnectionSignals[i] == SIGPIPE ? SIG_IGN : OnHangupSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no restart: a wait in poll() returns on the signal
    sigaction(kConnectionSignals[i], &action, &gOldActions[i]);
  }
  gSignalsCaught = true;
}

void ReleaseConnectionSignals() {
  if (gSignalsCaught) {
    for (int i = 0; i < kSignalCount; ++i) {
      sigaction(kConnectionSignals[i], &gOldActions[i], nullptr);
    }
    gSignalsCaught = false;
  }
  gHangupSignal = 0;
  DrainSignalPipe();
}

bool HangupSignalPending() {
  return gHangupSignal != 0;
}

int HangupSignalFd() {
  return gSignalsCaught ? gSignalPipe[0] : -1;
}

// ---------------------------------------------------------------------------
// Keyboard translation

namespace {

bool IsCursorFinal(char c) {
  return c >= 'A' && c <= 'D';
}
bool IsFinalByte(char c) {
  return c >= 0x40 && c <= 0x7E;
}

// Decodes the escape sequence starting at raw[i] (an ESC), appending the key
// bytes it gives to out. Returns the bytes it spans, or 0 when raw ends
// inside it.
size_t DecodeEscape(const std::string& raw, size_t i, std::string& out) {
  if (i + 1 >= raw.size()) return 0;
  char kind = raw[i + 1];
  if (kind == '[') {
    size_t j = i + 2;
    while (j < raw.size() && raw[j] >= 0x20 && raw[j] <= 0x3F) ++j;  // parameters
    if (j >= raw.size()) return 0;
    if (!IsFinalByte(raw[j])) {
      out += kEsc;
      return 1;
    }
    if (IsCursorFinal(raw[j])) {
      out += '\0';
      out += CursorScanCode(raw[j]);
    }
    return j + 1 - i;
  }
  if (kind == 'O') {
    if (i + 2 >= raw.size()) return 0;
    char final = raw[i + 2];
    if (!IsFinalByte(final)) {
      out += kEsc;
      return 1;
    }
    if (IsCursorFinal(final)) {
      out += '\0';
      out += CursorScanCode(final);
    }
    return 3;
  }
  out += kEsc;
  return 1;
}

// raw ends inside an escape sequence whose rest may still be on its way.
bool EndsInsideEscape(const std::string& raw) {
  size_t last = raw.rfind(kEsc);
  if (last == std::string::npos) return false;
  std::string ignored;
  return DecodeEscape(raw, last, ignored) == 0;
}

}  // namespace

std::string TranslateConsoleKeys(const std::string& raw) {
  std::string out;
  size_t i = 0;
  while (i < raw.size()) {
    if (raw[i] != kEsc) {
      out += raw[i++];
      continue;
    }
    size_t used = DecodeEscape(raw, i, out);
    if (used == 0) {  // an unfinished sequence: its bytes as they are
      out.append(raw, i, std::string::npos);
      break;
    }
    i += used;
  }
  return out;
}

// ---------------------------------------------------------------------------
// The console transport

namespace {

constexpr size_t kReadChunk = 1024;
// How long the rest of a terminal's escape sequence may take to follow.
constexpr int kEscapeTailMs = 50;
// A sequence that never ends is not waited for beyond this many bytes.
constexpr size_t kMaxEscapeWait = 4 * kReadChunk;

bool StdinReadable(int ms) {
  pollfd p{STDIN_FILENO, POLLIN, 0};
  int n;
  do {
    n = ::poll(&p, 1, ms);
  } while (n < 0 && errno == EINTR && !HangupSignalPending());
  return n > 0;
}

// Standard input in raw mode while a door reads keys from a terminal: one
// for the process, put back by an exit action.
class TRawMode {
 public:
  void Enter() {
    if (FTried) return;
    FTried = true;
    if (::isatty(STDIN_FILENO) != 1 || ::tcgetattr(STDIN_FILENO, &FSaved) != 0) return;
    termios raw = FSaved;
    raw.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    raw.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    if (::tcsetattr(STDIN_FILENO, TCSANOW, &raw) != 0) return;
    FActive = true;
    AddExitAction([this] { Restore(); });
    RunExitActionsAtExit();
    CatchConnectionSignals();
  }

  void Restore() {
    if (FActive) ::tcsetattr(STDIN_FILENO, TCSANOW, &FSaved);
    FActive = false;
  }

  bool Active() const { return FActive; }

 private:
  termios FSaved{};
  bool FTried = false;
  bool FActive = false;
};

TRawMode& RawMode() {
  static TRawMode raw;
  return raw;
}

}  // namespace

void TConsoleTransport::Send(const std::string& bytes) {
  ConsoleWrite(bytes);
}

bool TConsoleTransport::CharAvail() {
  if (FPos < FKeys.size()) return true;
  if (FEof) return false;
  RawMode().Enter();
  if (!StdinReadable(0)) return false;
  Fill();
  return FPos < FKeys.size();
}

uint8_t TConsoleTransport::ReadChar() {
  if (FPos >= FKeys.size()) return 0;
  uint8_t c = static_cast<uint8_t>(FKeys[FPos++]);
  if (FPos == FKeys.size()) {
    FKeys.clear();
    FPos = 0;
  }
  return c;
}

void TConsoleTransport::WaitForInput(int64_t ms) {
  if (FPos < FKeys.size() || FEof || HangupSignalPending()) return;
  RawMode().Enter();
  pollfd p[2] = {{STDIN_FILENO, POLLIN, 0}, {HangupSignalFd(), POLLIN, 0}};
  int count = p[1].fd >= 0 ? 2 : 1;
  int timeout = ms < 0 ? -1 : static_cast<int>(ms > 1000000 ? 1000000 : ms);
  ::poll(p, count, timeout);
}

bool TConsoleTransport::Carrier() {
  return !FEof;
}

bool TConsoleTransport::ReadChunk(std::string& into) {
  char buf[kReadChunk];
  ssize_t n;
  do {
    n = ::read(STDIN_FILENO, buf, sizeof buf);
  } while (n < 0 && errno == EINTR);
  if (n > 0) {
    into.append(buf, static_cast<size_t>(n));
    return true;
  }
  if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) FEof = true;
  return false;
}

void TConsoleTransport::Fill() {
  std::string raw;
  if (!ReadChunk(raw)) return;
  if (FTranslate && RawMode().Active()) {
    while (raw.size() < kMaxEscapeWait && EndsInsideEscape(raw) && StdinReadable(kEscapeTailMs) &&
           ReadChunk(raw)) {
    }
    raw = TranslateConsoleKeys(raw);
  }
  FKeys = std::move(raw);
  FPos = 0;
}

char CursorScanCode(char AFinal) {
  switch (AFinal) {
    case 'A':
      return 'H';
    case 'B':
      return 'P';
    case 'C':
      return 'M';
    case 'D':
      return 'K';
    default:
      return 0;
  }
}
