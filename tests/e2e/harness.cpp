/*
 * Runs the door binary as a child process inside a temporary game directory and acts as its
 * caller. The constructor makes the directories and the configuration. ConnectCaller or ConnectTo
 * must come before Start, because Start hands FDoorSocket to the child and then closes the
 * harness's copy. Send writes and ReadSome reads through FCaller when there is a connection,
 * otherwise through the pipe or pseudo-terminal ends Start or OpenTerminal kept. Everything read
 * piles up in FSeen, and Expect and ReadFor move FMark forward so each text is matched only once.
 * WaitExit reaps the child, and the destructor kills any child still running and deletes the
 * directory.
 */
#include "e2e/harness.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace {

using TClock = std::chrono::steady_clock;

// Clamps at 0 once the deadline has passed, and every caller takes 0 to mean the time is up.
int MsLeft(TClock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - TClock::now());
  return left.count() < 0 ? 0 : static_cast<int>(left.count());
}

// Resets the descriptor to -1 so a later Close or the destructor never closes the same number
// twice.
void CloseFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// Must run right after the failing call, since the message reads errno.
[[noreturn]] void Fail(const std::string& what) {
  throw std::runtime_error(what + ": " + std::strerror(errno));
}

}  // namespace

// The path is made absolute because the child changes directory before execve.
TDoorHarness::TDoorHarness(std::string binary)
    : FBinary(std::filesystem::absolute(binary).string()) {  // the door starts elsewhere
  // Ignoring SIGPIPE lets write on a pipe whose reader has gone return an error instead of killing
  // the test.
  std::signal(SIGPIPE, SIG_IGN);  // a door that has gone must not end the tests
  // TMPDIR lets a run put its games elsewhere, on a memory file system say.
  const char* base = std::getenv("TMPDIR");
  // mkdtemp fills in the six X characters in place, which is why the string's own buffer is
  // passed.
  std::string tmpl = std::string(base && *base ? base : "/tmp") + "/varkand-e2e-XXXXXX";
  if (!::mkdtemp(tmpl.data())) Fail("mkdtemp");
  FDir = tmpl;
  for (const char* sub : {"players", "data", "messages", "mail", "screens"}) {
    std::filesystem::create_directories(Path(sub));
  }
  // Writes the standard configuration, so FHaveConfig starts true.
  WriteConfig();
}

// SIGKILL followed by waitpid reaps any door still running. remove_all takes an error_code so the
// destructor never throws.
TDoorHarness::~TDoorHarness() {
  if (FPid > 0) {
    ::kill(FPid, SIGKILL);
    ::waitpid(FPid, nullptr, 0);
  }
  CloseFd(FCaller);
  CloseFd(FDoorSocket);
  CloseFd(FStdinPipe);
  CloseFd(FStdoutPipe);
  CloseFd(FTerminal);
  std::error_code ec;
  std::filesystem::remove_all(FDir, ec);
}

// Opening in binary mode with truncation keeps "\r\n" byte for byte. The full path is returned,
// for use as a -D argument.
std::string TDoorHarness::WriteFile(const std::string& relative, const std::string& content) {
  std::string path = Path(relative);
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
  if (!out) throw std::runtime_error("cannot write " + path);
  return path;
}

// extraLines come after the standard PATH lines, so their settings are read later than those.
void TDoorHarness::WriteConfig(const std::string& extraLines) {
  WriteFile("Vrk.Config",
            "BOOM=1\n"
            "PATH.1=" +
                Path("players/") + "\n" + "PATH.2=" + Path("data/") + "\n" +
                "PATH.3=" + Path("messages/") + "\n" + "PATH.4=\n" + "PATH.5=" + Path("mail/") +
                "\n" + "PATH.6=" + Path("screens/") + "\n" + extraLines);
  FHaveConfig = true;
}

// With FHaveConfig false, Start also drops any inherited VARKAND_CONFIG.
void TDoorHarness::RemoveConfig() {
  std::filesystem::remove(Path("Vrk.Config"));
  FHaveConfig = false;
}

// The zeroed port makes bind pick a free port, which getsockname writes back into addr for
// connect. Plain accept leaves the new socket without close-on-exec, unlike the two SOCK_CLOEXEC
// sockets, so only the accepted socket survives execve.
int TDoorHarness::ConnectCaller() {
  int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listener < 0) Fail("socket");
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  if (::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      ::listen(listener, 1) != 0 ||
      ::getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    ::close(listener);
    Fail("listen on 127.0.0.1");
  }
  FCaller = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (FCaller < 0 || ::connect(FCaller, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    ::close(listener);
    Fail("connect");
  }
  // Like a BBS: the accepted socket is inherited by the door.
  FDoorSocket = ::accept(listener, nullptr, nullptr);
  ::close(listener);
  if (FDoorSocket < 0) Fail("accept");
  return FDoorSocket;
}

// Clearing FEnded lets reads resume on the new connection, even after an earlier one ended.
void TDoorHarness::ConnectTo(int port) {
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(static_cast<uint16_t>(port));
  CloseFd(FCaller);
  FCaller = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (FCaller < 0 || ::connect(FCaller, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    CloseFd(FCaller);
    Fail("connect to port " + std::to_string(port));
  }
  FEnded = false;
}

// Everything the child needs is computed before fork, so the child only duplicates, closes,
// changes directory and executes. argp and envp point into argv and env, which stay alive until
// execve.
void TDoorHarness::Start(const std::vector<std::string>& args, TDoorStdio stdio) {
  std::vector<std::string> argv{FBinary};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    // 15 is the length of "VARKAND_CONFIG=". Any inherited value is dropped so that only the
    // harness's own configuration applies.
    if (std::strncmp(*e, "VARKAND_CONFIG=", 15) != 0) env.push_back(*e);
  }
  if (FHaveConfig) env.push_back("VARKAND_CONFIG=" + Path("Vrk.Config"));

  std::vector<char*> argp, envp;
  for (auto& a : argv) argp.push_back(a.data());
  argp.push_back(nullptr);
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  int in[2] = {-1, -1}, out[2] = {-1, -1};
  // O_CLOEXEC keeps the harness's pipe ends out of the door. dup2 below clears the flag on the
  // copies at 0 and 1.
  if (stdio == TDoorStdio::Pipes && (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0)) {
    Fail("pipe");
  }
  // In terminal mode in[0] and out[1] both become the pseudo-terminal's slave side.
  if (stdio == TDoorStdio::Terminal) OpenTerminal(in[0], out[1]);
  int terminal = FTerminal;
  // Used for standard input and output when neither pipes nor a terminal set them, as in
  // TDoorStdio::Null.
  int devNull = ::open("/dev/null", O_RDWR | O_CLOEXEC);
  int keep = FDoorSocket;
  // With no file set, errFd stays -1 and the door shares the test's standard error.
  int errFd = FStderrFile.empty()
                  ? -1
                  : ::open(FStderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  const std::string startDir = FStartDir.empty() ? FDir : FStartDir;

  FPid = ::fork();
  if (FPid < 0) Fail("fork");
  if (FPid == 0) {
    // setsid starts a new session without a controlling terminal, and TIOCSCTTY then makes the
    // slave that terminal.
    if (terminal >= 0) {
      ::setsid();
      ::ioctl(terminal, TIOCSCTTY, 0);
    }
    ::dup2(in[0] >= 0 ? in[0] : devNull, STDIN_FILENO);
    ::dup2(out[1] >= 0 ? out[1] : devNull, STDOUT_FILENO);
    if (errFd >= 0) ::dup2(errFd, STDERR_FILENO);
    // Nothing of ours may leak into the door (our end of the connection
    // would keep the caller "connected" after Close).
    if (keep < 3) {
      ::close_range(3, ~0U, 0);
    } else {
      // The inherited socket keeps its number, the one in -S or the drop file. For example, with
      // keep 5 this closes 3 to 4 and then 6 upward.
      if (keep > 3) ::close_range(3, static_cast<unsigned>(keep) - 1, 0);
      ::close_range(static_cast<unsigned>(keep) + 1, ~0U, 0);
    }
    // 126 and 127 follow the shell's codes for "cannot run" and "not found", and WaitExit returns
    // them unchanged.
    if (::chdir(startDir.c_str()) != 0) ::_exit(126);
    ::execve(argp[0], argp.data(), envp.data());
    ::_exit(127);
  }
  ::close(devNull);
  CloseFd(errFd);
  // From here on only FCaller remains with the harness, so closing it hangs up the caller.
  CloseFd(FDoorSocket);  // the door has it now
  // The child's pipe ends are closed in the parent, so the read end reports end of file once the
  // door has gone.
  if (stdio == TDoorStdio::Pipes) {
    ::close(in[0]);
    ::close(out[1]);
    FStdinPipe = in[1];
    FStdoutPipe = out[0];
  }
}

// The door gets the terminal's side of a pseudo-terminal as standard input
// and output; the harness reads and writes the other side.
void TDoorHarness::OpenTerminal(int& doorIn, int& doorOut) {
  // The master is held twice, as FStdinPipe and as a duplicate in FStdoutPipe, so Send and
  // ReadSome work as with pipes. Close then shuts both copies.
  int master = -1;
  if (::openpty(&master, &FTerminal, nullptr, nullptr, nullptr) != 0) Fail("openpty");
  ::fcntl(master, F_SETFD, FD_CLOEXEC);
  ::fcntl(FTerminal, F_SETFD, FD_CLOEXEC);
  FStdinPipe = master;
  FStdoutPipe = ::dup(master);
  ::fcntl(FStdoutPipe, F_SETFD, FD_CLOEXEC);
  doorIn = doorOut = FTerminal;
}

// Reads through the slave kept in FTerminal, which works even after the door has exited.
bool TDoorHarness::TerminalModes(struct termios& modes) const {
  return FTerminal >= 0 && ::tcgetattr(FTerminal, &modes) == 0;
}

// The same socket number is passed in -S and in the drop file, which declares connection kind 2.
void TDoorHarness::StartSocketDoor(int node) {
  int fd = ConnectCaller();
  const std::string nodeText = std::to_string(node);
  const std::string drop = WriteFile("node" + nodeText + "/door32.sys", Door32Sys(2, fd));
  Start({"-N" + nodeText, "-S" + std::to_string(fd), "-D" + drop});
}

// A timeout or EINTR returns true, so loops recheck their deadline. End of file or a read error
// sets FEnded, which makes every later call return false at once.
bool TDoorHarness::ReadSome(int timeoutMs) {
  int fd = ReadFd();
  if (fd < 0 || FEnded) return false;
  pollfd p{fd, POLLIN, 0};
  int ready = ::poll(&p, 1, timeoutMs);
  if (ready <= 0) return ready == 0 || errno == EINTR;
  char buf[4096];
  ssize_t n = ::read(fd, buf, sizeof buf);
  if (n > 0) {
    FSeen.append(buf, static_cast<size_t>(n));
    return true;
  }
  if (n < 0 && errno == EINTR) return true;
  FEnded = true;
  return false;
}

// The search starts at FMark and a match moves FMark past itself. For example, with "ab ab"
// received, Expect("ab") succeeds twice, and a third call waits for more text.
bool TDoorHarness::Expect(const std::string& text, int timeoutMs) {
  auto deadline = TClock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    size_t at = FSeen.find(text, FMark);
    if (at != std::string::npos) {
      FMark = at + text.size();
      return true;
    }
    int left = MsLeft(deadline);
    // Gives up when the deadline has passed or when nothing more can arrive.
    if (left == 0 || !ReadSome(left)) return false;
  }
}

// FMark moves to the end, so a later Expect only matches text read after this call.
std::string TDoorHarness::ReadFor(int timeoutMs) {
  size_t from = FSeen.size();
  auto deadline = TClock::now() + std::chrono::milliseconds(timeoutMs);
  while (MsLeft(deadline) > 0 && ReadSome(MsLeft(deadline))) {
  }
  FMark = FSeen.size();
  return FSeen.substr(from);
}

// MSG_NOSIGNAL covers sockets. Pipe writes rely on the ignored SIGPIPE. Partial writes are
// continued until every byte is sent, and an error simply stops sending.
void TDoorHarness::Send(const std::string& bytes) {
  int fd = WriteFd();
  size_t done = 0;
  while (fd >= 0 && done < bytes.size()) {
    ssize_t n = FCaller >= 0 ? ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL)
                             : ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return;  // the door has gone
    }
    done += static_cast<size_t>(n);
  }
}

// On a connection the harness reads and writes through the same socket, so closing it ends reading
// too. With pipes only standard input is closed, and output can still be read until the door
// exits.
void TDoorHarness::Close() {
  if (FCaller >= 0) {
    CloseFd(FCaller);
    FEnded = true;
  } else {
    CloseFd(FStdinPipe);
  }
  if (FTerminal >= 0) {  // the terminal hangs up: no side of it stays with us
    CloseFd(FStdoutPipe);
    FEnded = true;
  }
}

void TDoorHarness::Signal(int signal) {
  if (FPid > 0) ::kill(FPid, signal);
}

// Polls with WNOHANG every 5 ms. FPid is reset to -1, so the destructor never signals a reaped
// process. For example, a door ended by SIGKILL gives 128 + 9 = 137.
int TDoorHarness::WaitExit(int timeoutMs) {
  if (FPid <= 0) return -1;
  auto deadline = TClock::now() + std::chrono::milliseconds(timeoutMs);
  int status = 0;
  for (;;) {
    pid_t done = ::waitpid(FPid, &status, WNOHANG);
    if (done == FPid) break;
    if (MsLeft(deadline) == 0) {
      ::kill(FPid, SIGKILL);
      ::waitpid(FPid, nullptr, 0);
      FPid = -1;
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  FPid = -1;
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

// The drop-file lines are joined with "\r\n".
std::string Door32Sys(int comType, int handle, const std::string& alias) {
  return std::to_string(comType) + "\r\n" + std::to_string(handle) +
         "\r\n38400\r\nTest BBS\r\n1\r\nTest Caller\r\n" + alias + "\r\n10\r\n60\r\n1\r\n1\r\n";
}

// After ESC and '[', the loop skips parameter bytes up to a final byte from '@' to '~', and the
// loop's ++i then drops that final byte too. For example, "\x1b[1;32mHi" gives "Hi". An ESC not
// followed by '[' is kept.
std::string StripAnsi(const std::string& AText) {
  std::string out;
  for (size_t i = 0; i < AText.size(); ++i) {
    if (AText[i] == '\x1b' && i + 1 < AText.size() && AText[i + 1] == '[') {
      i += 2;
      while (i < AText.size() && !(AText[i] >= '@' && AText[i] <= '~')) ++i;
      continue;
    }
    out.push_back(AText[i]);
  }
  return out;
}

// Built once, on first use.
const std::vector<TPromptAnswer>& YearAnswers() {
  static const std::vector<TPromptAnswer> answers = {
      {"Are you sure?", "y"},
      {"Do you want to ", "\r"},
      {"Give them how much", "\r"},
      {"Which investment", "\r"},
      {"Do you wish to attack another varkand?", "\r"},
      {"Press any key", "\r"},
  };
  return answers;
}

// Every 20 ms the text shown since AKeys is stripped and searched from answered for the earliest
// prompt; on ties the prompt listed first wins. Once AAfter has been seen (an empty AAfter is
// found at 0), AUntil is searched from the later of answered and AAfter's position. If AUntil
// starts no later than the earliest prompt, it wins. Otherwise that prompt is answered and
// answered moves past it, so no prompt is answered twice.
TAnswered AnswerUntil(TDoorHarness& ADoor, const std::string& AKeys, const std::string& AUntil,
                      const std::vector<TPromptAnswer>& AAnswers, int ASeconds,
                      const std::string& AAfter) {
  const size_t start = ADoor.Seen().size();
  size_t answered = 0;  // the plain text up to here has been answered
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(ASeconds);
  ADoor.Send(AKeys);
  std::string shown;
  while (std::chrono::steady_clock::now() < deadline) {
    ADoor.ReadFor(20);
    shown = StripAnsi(ADoor.Seen().substr(start));
    size_t first = std::string::npos;
    const TPromptAnswer* answer = nullptr;
    for (const TPromptAnswer& a : AAnswers) {
      const size_t at = shown.find(a.Prompt, answered);
      if (at < first) {
        first = at;
        answer = &a;
      }
    }
    const size_t after = shown.find(AAfter);
    const size_t until =
        after == std::string::npos ? after : shown.find(AUntil, std::max(answered, after));
    if (until != std::string::npos && until <= first) {
      return {true, shown.substr(0, until + AUntil.size())};
    }
    if (answer == nullptr) continue;
    answered = first + answer->Prompt.size();
    ADoor.Send(answer->Keys);
  }
  return {false, shown};
}
