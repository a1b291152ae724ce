// Time from a hang-up signal to the end of a door waiting at a prompt, for
// a door on a pseudo-terminal (standard I/O, as BBS packages run such doors)
// and a door on a socket.
//   signal_exit <path to varkand> [rounds]
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "e2e/harness.h"

namespace {

using TClock = std::chrono::steady_clock;

// Milliseconds from the signal until the door has ended; -1 on a failure.
double OneRound(const char* binary, bool terminal, int signal) {
  TDoorHarness door(binary);
  if (terminal) {
    door.Start({"-D" + door.WriteFile("node1/DOOR32.SYS", Door32Sys(2, -1))}, TDoorStdio::Terminal);
  } else {
    door.StartSocketDoor();
  }
  if (!door.Expect("Press any key")) return -1;
  const auto start = TClock::now();
  door.Signal(signal);
  if (door.WaitExit(10000) != 0) return -1;
  return std::chrono::duration<double, std::milli>(TClock::now() - start).count();
}

void Report(const char* binary, bool terminal, int signal, const char* label, int rounds) {
  std::vector<double> ms;
  for (int i = 0; i < rounds; ++i) {
    const double one = OneRound(binary, terminal, signal);
    if (one < 0) {
      std::fprintf(stderr, "%s: the door did not end cleanly\n", label);
      std::exit(1);
    }
    ms.push_back(one);
  }
  std::sort(ms.begin(), ms.end());
  std::printf("%-26s median %6.1f ms, worst %6.1f ms over %d rounds\n", label, ms[ms.size() / 2],
              ms.back(), rounds);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <varkand binary> [rounds]\n", argv[0]);
    return 2;
  }
  int rounds = argc > 2 ? std::atoi(argv[2]) : 10;
  if (rounds <= 0) rounds = 10;
  Report(argv[1], true, SIGHUP, "SIGHUP, pseudo-terminal:", rounds);
  Report(argv[1], true, SIGTERM, "SIGTERM, pseudo-terminal:", rounds);
  Report(argv[1], false, SIGHUP, "SIGHUP, socket:", rounds);
  return 0;
}
