// How long a caller waits for the door during a year. A new realm plays
// years over a loopback TCP connection the way a telnet client does: send a
// key, wait until the complete next prompt has arrived, answer at once.
//
// The prompt is complete when the door sits in its wait for a key, has read
// the key, and has nothing left unsent on its socket; the bench keeps a
// duplicate of the door's socket and reads the door's state from /proc for
// that (Linux only). The time of a key is from sending it to the arrival of
// the last byte of the prompt that follows.
//   year_bench <path to varkand> [years (10)]
#include <fcntl.h>
#include <linux/sockios.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "e2e/harness.h"

namespace {

using TClock = std::chrono::steady_clock;

const std::string kMenuPrompt = "Your command (? for menu): ";
// While the door is busy, how often it is looked at again.
constexpr long kRecheckUs = 50;

[[noreturn]] void Fail(const std::string& what, const std::string& shown) {
  std::fprintf(stderr, "%s\n--- last response ---\n%s\n", what.c_str(), shown.c_str());
  std::exit(1);
}

std::string ReadProcFile(pid_t pid, const char* name) {
  std::string path = "/proc/" + std::to_string(pid) + "/" + name;
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::string();
  char buf[512];
  ssize_t n = ::read(fd, buf, sizeof buf - 1);
  ::close(fd);
  return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
}

// The door sleeps in a poll with a time limit other than zero: its wait for
// a key (its other polls either take no time or wait for a slow reader).
bool SleepsInPoll(pid_t pid) {
  std::string stat = ReadProcFile(pid, "stat");
  size_t paren = stat.rfind(')');
  if (paren == std::string::npos || paren + 2 >= stat.size() || stat[paren + 2] != 'S') {
    return false;
  }
  std::string call = ReadProcFile(pid, "syscall");
  char* end = nullptr;
  long nr = std::strtol(call.c_str(), &end, 10);
  if (nr == SYS_ppoll) return true;
  if (nr != SYS_poll) return false;
  unsigned long args[3] = {0, 0, 0};
  for (unsigned long& a : args) a = std::strtoul(end, &end, 16);
  return args[2] != 0;
}

int QueueBytes(int fd, unsigned long request) {
  int n = -1;
  return ::ioctl(fd, request, &n) == 0 ? n : -1;
}

class TCaller {
 public:
  // In a league, the game is the hub of a league of two boards, and league
  // runs go on beside the caller until the caller quits.
  TCaller(const char* binary, bool inLeague) : FDoor(binary) {
    if (inLeague) StartLeagueRuns(binary);
    int fd = FDoor.ConnectCaller();
    FDoorSocket = ::dup(fd);
    FDoor.Start({"-D" + FDoor.WriteFile("node1/door32.sys", Door32Sys(2, fd))});
  }
  ~TCaller() {
    ::close(FDoorSocket);
    StopLeagueRuns();
  }

  // Sends keys (none: only waits) and returns the complete response.
  std::string Press(const std::string& keys, double& ms) {
    TClock::time_point sent = TClock::now();
    TClock::time_point last = sent;
    FDoor.Send(keys);
    std::string got;
    const auto deadline = sent + std::chrono::seconds(10);
    for (;;) {
      bool waiting = DoorWaitsForAKey();
      while (ReadSome(got, waiting ? 0 : kRecheckUs)) last = TClock::now();
      if (waiting) break;
      if (TClock::now() > deadline) Fail("the door never came back to a prompt", StripAnsi(got));
    }
    ms = std::chrono::duration<double, std::milli>(last - sent).count();
    return StripAnsi(got);
  }

  // The answer to the question the door waits at (the last one shown), or
  // nullptr when it waits at the main menu.
  static const char* AnswerTo(const std::string& shown) {
    size_t menu = shown.rfind(kMenuPrompt);
    const TPromptAnswer* latest = nullptr;
    size_t latestAt = 0;
    for (const TPromptAnswer& a : YearAnswers()) {
      size_t at = shown.rfind(a.Prompt);
      if (at != std::string::npos && (latest == nullptr || at > latestAt)) {
        latest = &a;
        latestAt = at;
      }
    }
    if (latest && (menu == std::string::npos || latestAt > menu)) return latest->Keys.c_str();
    if (menu == std::string::npos) Fail("the door waits at an unknown question", shown);
    return nullptr;
  }

  void LogIn() {
    double ms;
    std::string shown = Press("", ms);
    while (const char* keys = AnswerTo(shown)) shown = Press(keys, ms);
  }

  // Plays one year; adds the time of every key to keyMs. Returns the year's
  // wall time, or -1 when no year could be played.
  double PlayYear(std::vector<double>& keyMs) {
    TClock::time_point start = TClock::now();
    double ms;
    std::string shown = Press("C", ms);
    if (shown.find("It is a NEW Year!") == std::string::npos) return -1;
    for (;;) {
      keyMs.push_back(ms);
      const char* keys = AnswerTo(shown);
      if (!keys) break;
      shown = Press(keys, ms);
    }
    return std::chrono::duration<double, std::milli>(TClock::now() - start).count();
  }

  void Quit() {
    FDoor.Send("Qy");
    ::close(FDoorSocket);
    FDoorSocket = -1;
    FDoor.WaitExit();
    StopLeagueRuns();
  }

  int LeagueRuns() const { return FLeagueRuns; }

 private:
  // Waits up to timeoutUs microseconds for bytes and appends what has come.
  bool ReadSome(std::string& into, long timeoutUs) {
    pollfd p{FDoor.CallerFd(), POLLIN, 0};
    timespec timeout{0, timeoutUs * 1000};
    if (::ppoll(&p, 1, &timeout, nullptr) <= 0) return false;
    char buf[65536];
    ssize_t n = ::read(p.fd, buf, sizeof buf);
    if (n <= 0) Fail("the door hung up", StripAnsi(into));
    into.append(buf, static_cast<size_t>(n));
    return true;
  }

  // The door has taken every key sent, waits for the next and has sent all
  // it wrote. Checked in this order, a wait seen is one that began after
  // the key was read.
  bool DoorWaitsForAKey() const {
    return QueueBytes(FDoorSocket, SIOCINQ) == 0 && SleepsInPoll(FDoor.Pid()) &&
           QueueBytes(FDoorSocket, SIOCOUTQNSD) == 0;
  }

  void StartLeagueRuns(const char* binary) {
    FDoor.WriteConfig(
        "LEAGUE=Bench League\nLEAGUEBOARD=1\nLEAGUEHUB=1\nLEAGUEOUTBOUND=out\n"
        "LEAGUEINBOUND=in\nLEAGUERESEND=0\n");
    FDoor.WriteFile("data/Vrk.Boards", "1 member Hub Keep\n2 member Ice Castle\n");
    const std::string command = "VARKAND_CONFIG='" + FDoor.Path("Vrk.Config") + "' '" + binary +
                                "' -league </dev/null >/dev/null 2>&1";
    FLeague = std::thread([this, command] {
      while (!FStop) {
        if (std::system(command.c_str()) == 0) ++FLeagueRuns;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
    });
  }

  void StopLeagueRuns() {
    FStop = true;
    if (FLeague.joinable()) FLeague.join();
  }

  TDoorHarness FDoor;
  int FDoorSocket = -1;
  std::thread FLeague;
  std::atomic<bool> FStop{false};
  std::atomic<int> FLeagueRuns{0};
};

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double Percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <varkand binary> [years [league]]\n", argv[0]);
    return 2;
  }
  int years = argc > 2 ? std::atoi(argv[2]) : 10;
  if (years <= 0) years = 10;

  const bool inLeague = argc > 3 && std::string(argv[3]) == "league";
  TCaller caller(argv[1], inLeague);
  caller.LogIn();
  std::vector<double> keyMs, yearMs;
  for (int i = 0; i < years; ++i) {
    double ms = caller.PlayYear(keyMs);
    if (ms < 0) break;
    yearMs.push_back(ms);
  }
  caller.Quit();
  if (yearMs.empty()) Fail("no year could be played", "");

  double waited = 0;
  for (double ms : keyMs) waited += ms;
  std::printf("years played: %zu, keys: %zu\n", yearMs.size(), keyMs.size());
  if (inLeague) std::printf("league runs beside the caller: %d\n", caller.LeagueRuns());
  std::printf("key to complete prompt: median %.3f ms, 90th percentile %.3f ms, max %.3f ms\n",
              Median(keyMs), Percentile(keyMs, 0.9), Percentile(keyMs, 1.0));
  std::printf("wall time of a year: median %.2f ms (waiting for prompts: %.2f ms a year)\n",
              Median(yearMs), waited / static_cast<double>(yearMs.size()));
  return 0;
}
