// The scheduler files shipped for the nightly run: the cron.d line and the
// systemd service and timer.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>

#include "e2e/shell_command.h"
#include "support/file_text.h"

namespace fs = std::filesystem;

namespace {

const fs::path CONTRIB = fs::path(VARKAND_SOURCE_DIR) / "contrib";

// The shipped schedules: each run's cron file, the command its line runs,
// and its systemd units with the program ExecStart names.
struct TSchedule {
  const char* Run;      // "maint": contrib/cron/varkand-maint, contrib/systemd/varkand-maint.*
  const char* Command;  // what the cron line and ExecStart run
  const char* Program;  // the program ExecStart starts
};
const TSchedule kSchedules[] = {
    {"maint", "/usr/local/bin/varkand -maint", "/usr/local/bin/varkand"},
    {"league", "/opt/varkand/varkand-door -league", "/opt/varkand/varkand-door"},
};

}  // namespace

// Every line is a comment, a variable or a schedule: five time fields, the
// user, and a command that runs the program without a keyboard.
TEST(SchedulerFiles, EachCronFileHasOneValidLine) {
  const std::regex field("(\\*|[0-9]+([-,][0-9]+)*)(/[0-9]+)?");
  for (const TSchedule& schedule : kSchedules) {
    int schedules = 0;
    std::istringstream in(ReadAll(CONTRIB / "cron" / (std::string("varkand-") + schedule.Run)));
    for (std::string line; std::getline(in, line);) {
      if (line.empty() || line[0] == '#' || std::regex_match(line, std::regex("[A-Z_]+=\\S*"))) {
        continue;
      }
      std::istringstream words(line);
      std::string minute, hour, day, month, weekday, user;
      words >> minute >> hour >> day >> month >> weekday >> user;
      for (const auto& f : {minute, hour, day, month, weekday}) {
        EXPECT_TRUE(std::regex_match(f, field)) << f << " in " << line;
      }
      EXPECT_TRUE(std::regex_match(user, std::regex("[a-z_][a-z0-9_-]*"))) << line;
      EXPECT_NE(std::string::npos, line.find(std::string(schedule.Command) + " </dev/null"))
          << line;
      EXPECT_EQ(std::string::npos, line.find('%')) << "cron reads % as a line break: " << line;
      ++schedules;
    }
    EXPECT_EQ(1, schedules) << schedule.Run;
  }
}

// systemd's own check of each run's two units, with the program path
// pointing at the built program (the check wants an executable there).
TEST(SchedulerFiles, TheSystemdUnitsPassSystemdsCheck) {
  for (const TSchedule& schedule : kSchedules) {
    const std::string name = std::string("varkand-") + schedule.Run;
    const std::string service = ReadAll(CONTRIB / "systemd" / (name + ".service"));
    const std::string timer = ReadAll(CONTRIB / "systemd" / (name + ".timer"));
    EXPECT_NE(std::string::npos,
              service.find("\nExecStart=" + std::string(schedule.Command) + "\n"));
    EXPECT_NE(std::string::npos, service.find("\nType=oneshot\n"));
    EXPECT_NE(std::string::npos, service.find("\nUMask=0002\n"));
    EXPECT_NE(std::string::npos, timer.find("\nOnCalendar="));
    if (!HaveCommand("systemd-analyze")) GTEST_SKIP() << "systemd-analyze is not installed";

    const fs::path dir =
        fs::temp_directory_path() / ("varkand-units-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / (name + ".service"))
        << std::regex_replace(service, std::regex(schedule.Program), VARKAND_BINARY);
    std::ofstream(dir / (name + ".timer")) << timer;
    const TCommandResult verify =
        RunCommand("cd " + ShellQuote(dir.string()) + " && systemd-analyze verify ./" + name +
                   ".service ./" + name + ".timer");
    fs::remove_all(dir);
    EXPECT_EQ(0, verify.ExitCode) << verify.Output;
    EXPECT_EQ("", verify.Output);
  }
}
