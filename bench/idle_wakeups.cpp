// Wake-ups per second of a door idle at a prompt: voluntary context
// switches of the door process, read from /proc/<pid>/status over a window.
//   idle_wakeups <path to varkand> [seconds]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "e2e/harness.h"

namespace {

long VoluntarySwitches(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  const std::string key = "voluntary_ctxt_switches:";
  while (std::getline(status, line)) {
    if (line.compare(0, key.size(), key) == 0) return std::atol(line.c_str() + key.size());
  }
  return -1;
}

// Starts the door, waits at the intro prompt, and counts its wake-ups.
double Measure(const char* binary, bool socketMode, int seconds) {
  TDoorHarness door(binary);
  if (socketMode) {
    door.StartSocketDoor();
  } else {
    door.Start({"-N1", "-Sx", "-D" + door.WriteFile("node1/door32.sys", Door32Sys(2, -1))},
               TDoorStdio::Pipes);
  }
  if (!door.Expect("Press any key")) {
    std::fprintf(stderr, "the door did not reach its prompt\n");
    std::exit(1);
  }
  std::this_thread::sleep_for(std::chrono::seconds(1));
  long before = VoluntarySwitches(door.Pid());
  std::this_thread::sleep_for(std::chrono::seconds(seconds));
  long after = VoluntarySwitches(door.Pid());
  door.Close();
  door.WaitExit();
  return static_cast<double>(after - before) / seconds;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <varkand binary> [seconds]\n", argv[0]);
    return 2;
  }
  int seconds = argc > 2 ? std::atoi(argv[2]) : 10;
  if (seconds <= 0) seconds = 10;
  std::printf("socket mode, idle at a prompt:  %.2f wake-ups/s over %d s\n",
              Measure(argv[1], true, seconds), seconds);
  std::printf("console mode, idle at a prompt: %.2f wake-ups/s over %d s\n",
              Measure(argv[1], false, seconds), seconds);
  return 0;
}
