// Maintenance tests: a fresh game tree (players, data, messages, mail) in a
// temporary directory, the session's configuration pointing at it, rank
// titles set, and the run's log captured from standard output.
#pragma once
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "maint/maint_log.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "rules/names.h"
#include "rules/player.h"
#include "rules/session.h"

class MaintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char dirTemplate[] = "/tmp/varkand-maint-XXXXXX";
    ASSERT_NE(nullptr, ::mkdtemp(dirTemplate));
    Root = dirTemplate;
    // Open to all, so that a test may work as an unprivileged user.
    ::chmod(Root.c_str(), 0777);
    for (const char* dir : {"players", "data", "messages", "mail"}) {
      std::filesystem::create_directories(Root + "/" + dir);
      ::chmod((Root + "/" + dir).c_str(), 0777);
    }
    Players = Root + "/players/";
    Data = Root + "/data/";
    Messages = Root + "/messages/";
    Mail = Root + "/mail/";
    auto& config = Session.Config();
    config.AssignKey("PATH.1", Players);
    config.AssignKey("PATH.2", Data);
    config.AssignKey("PATH.3", Messages);
    config.AssignKey("PATH.5", Mail);
    const char* titles[] = {"Baron", "Count", "Duke", "Prince"};
    for (int i = 0; i < 4; ++i) config.AssignKey("RANK." + std::to_string(i), titles[i]);
    // 14 May 2025, day 134 of the year.
    SetTestClock(EncodeDateTime(2025, 5, 14, 21, 5));
    ResetMaintErrors();
  }

  void TearDown() override {
    ClearTestClock();
    Session.Reset();
    std::error_code ec;
    std::filesystem::remove_all(Root, ec);
  }

  // Runs AWork and returns the log it wrote on standard output.
  static std::string Logged(const std::function<void()>& AWork) {
    ::testing::internal::CaptureStdout();
    try {
      AWork();
    } catch (...) {
      ::testing::internal::GetCapturedStdout();
      throw;
    }
    return ::testing::internal::GetCapturedStdout();
  }

  static void Put(const std::string& APath, const std::string& AContent) {
    std::filesystem::create_directories(std::filesystem::path(APath).parent_path());
    std::ofstream(APath, std::ios::binary | std::ios::trunc) << AContent;
  }

  static std::string Read(const std::string& APath) {
    std::ifstream in(APath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  static bool Exists(const std::string& APath) { return std::filesystem::exists(APath); }

  // A player file of a realm last played on day ADay of the year (none when
  // negative) with the rank and acres given.
  void PutPlayer(const std::string& AName, int32_t ADay, int64_t ARank = 0, int64_t AAcres = 5000) {
    TVarkandPlayer p;
    InitNewPlayer(p);
    p.Name = AName;
    p.FirstPlay = "Jan 02";
    p.LastPlay = ADay < 0 ? "Jan 02" : "Jan 02 " + std::to_string(ADay);
    p.LastTime = " 3:09PM";
    p.Stats.Rank = ARank;
    p.Stats.Acres = AAcres;
    SavePlayer(Players, p);
  }

  void PutRoster(const std::vector<std::string>& ANames) {
    std::string content;
    for (const auto& name : ANames) content += name + "\n";
    Put(Data + "VRK.PLAYERS", content);
  }

  // Runs AWork in a child process that cannot read files whose permission
  // bits forbid it (as root, the child becomes an unprivileged user); returns
  // the child's exit code. Files the child must write need write bits for all.
  static int AsUnprivileged(const std::function<int()>& AWork) {
    std::fflush(stdout);
    const pid_t child = ::fork();
    if (child == 0) {
      if (::geteuid() == 0 &&
          (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
        ::_exit(99);
      const int code = AWork();
      std::fflush(stdout);
      ::_exit(code);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
  }

  std::string Root, Players, Data, Messages, Mail;
};

inline bool LogHas(const std::string& AHaystack, const std::string& ANeedle) {
  return AHaystack.find(ANeedle) != std::string::npos;
}
