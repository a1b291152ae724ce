// Start-up time of the door against /bin/true, and its resident memory while
// it waits at the main menu.
//
// Start-up: "varkand -?" runs the whole start of the program (the loader and
// the C++ run time, configuration discovery, the switches) and ends after
// printing its usage, with no connection or file of the game to wait for, so
// it compares like for like with /bin/true. Both are started alternately
// with fork and execve, output to /dev/null, and timed to their exit. The
// time from start to the first prompt of a caller on a socket is printed
// beside it for information.
//
// Memory: VmRSS (and its anonymous and file-backed parts) from
// /proc/<pid>/status while a caller's door waits at the main menu.
//
//   startup_bench VARKAND [runs]
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/harness.h"

namespace {

using TClock = std::chrono::steady_clock;

double RunOnceUs(const std::vector<std::string>& AArgs, char** AEnv) {
  std::vector<char*> argv;
  for (const std::string& a : AArgs) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const auto start = TClock::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, 0);
    ::dup2(null, 1);
    ::dup2(null, 2);
    ::execve(argv[0], argv.data(), AEnv);
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return std::chrono::duration<double, std::micro>(TClock::now() - start).count();
}

double Median(std::vector<double> AValues) {
  std::sort(AValues.begin(), AValues.end());
  return AValues[AValues.size() / 2];
}

double Mean(const std::vector<double>& AValues) {
  double sum = 0;
  for (double v : AValues) sum += v;
  return sum / static_cast<double>(AValues.size());
}

std::string StatusLine(pid_t APid, const std::string& AKey) {
  std::ifstream in("/proc/" + std::to_string(APid) + "/status");
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(AKey + ":", 0) == 0) {
      const size_t at = line.find_first_not_of(" \t", AKey.size() + 1);
      return at == std::string::npos ? "" : line.substr(at);
    }
  }
  return "?";
}

// A caller's door on a socket, up to its first prompt; the harness is kept
// so the door keeps running.
double StartToPromptMs(TDoorHarness& ADoor) {
  const int socket = ADoor.ConnectCaller();
  const std::string drop =
      "2\r\n" + std::to_string(socket) +
      "\r\n38400\r\nBench BBS\r\n1\r\nSome Caller\r\nBencher\r\n10\r\n60\r\n1\r\n1\r\n";
  const std::string path = ADoor.WriteFile("node/door32.sys", drop);
  const auto start = TClock::now();
  ADoor.Start({"-D" + path});
  if (!ADoor.Expect("Press any key", 10000)) return -1;
  return std::chrono::duration<double, std::milli>(TClock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s VARKAND [runs]\n", argv[0]);
    return 2;
  }
  const int runs = argc > 2 ? std::max(5, std::atoi(argv[2])) : 200;
  TDoorHarness game(argv[1]);
  const std::string config = "VARKAND_CONFIG=" + game.Path("Vrk.Config");
  char* env[] = {const_cast<char*>(config.c_str()), nullptr};

  std::vector<double> door, truth;
  for (int i = 0; i < runs; ++i) {
    truth.push_back(RunOnceUs({"/bin/true"}, env));
    door.push_back(RunOnceUs({std::string(argv[1]), "-?"}, env));
  }
  std::printf("start-up, %d runs each (fork, execve, exit), microseconds:\n", runs);
  std::printf("  %-14s median %8.0f   mean %8.0f\n", "/bin/true", Median(truth), Mean(truth));
  std::printf("  %-14s median %8.0f   mean %8.0f\n", "varkand -?", Median(door), Mean(door));
  std::printf("  ratio of medians: %.2fx (goal 1.5x at most)\n", Median(door) / Median(truth));

  std::vector<double> prompt;
  for (int i = 0; i < 10; ++i) {
    TDoorHarness caller(argv[1]);
    prompt.push_back(StartToPromptMs(caller));
  }
  std::printf("start to the first prompt of a caller on a socket: median %.1f ms (10 runs)\n",
              Median(prompt));

  TDoorHarness caller(argv[1]);
  StartToPromptMs(caller);
  caller.Send("\r");
  if (!caller.Expect("Your command (? for menu): ", 10000)) {
    std::printf("the door did not reach its main menu\n");
    return 1;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  const pid_t pid = caller.Pid();
  std::printf(
      "resident memory at the main menu: VmRSS %s (RssAnon %s, RssFile %s), VmHWM %s "
      "(goal 3 MB at most)\n",
      StatusLine(pid, "VmRSS").c_str(), StatusLine(pid, "RssAnon").c_str(),
      StatusLine(pid, "RssFile").c_str(), StatusLine(pid, "VmHWM").c_str());
  caller.Close();
  caller.WaitExit();
  return 0;
}
