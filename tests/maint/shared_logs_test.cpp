// Trimming the shared logs, and appends to them that run at the same time.
#include "maint/shared_logs.h"

#include <map>

#include "drivers.h"
#include "maint/maint_fixture.h"
#include "platform/files.h"

namespace {

std::string NumberedLines(int AFrom, int ATo, const char* AEnd) {
  std::string text;
  for (int i = AFrom; i <= ATo; ++i) text += "line " + std::to_string(i) + AEnd;
  return text;
}

}  // namespace

TEST_F(MaintTest, TrimFileLeavesAFileOfAKeepLinesUntouched) {
  const std::string original = NumberedLines(1, 20, "\r\n");
  Put(Data + "VRK.NEWS", original);
  EXPECT_EQ("", Logged([&] { TrimFile(Data + "VRK.NEWS", 20); }));
  EXPECT_EQ(original, Read(Data + "VRK.NEWS"));
}

TEST_F(MaintTest, TrimFileKeepsTheLastLinesWithLineFeeds) {
  Put(Data + "VRK.NEWS", NumberedLines(1, 21, "\r\n"));
  EXPECT_EQ("  - trimmed VRK.NEWS to last 20 lines\n",
            Logged([&] { TrimFile(Data + "VRK.NEWS", 20); }));
  EXPECT_EQ(NumberedLines(2, 21, "\n"), Read(Data + "VRK.NEWS"));

  Put(Data + "Vrk.Log", "a\rb\nc\r\nd");  // every line end, and none at the end
  Logged([&] { TrimFile(Data + "Vrk.Log", 2); });
  EXPECT_EQ("c\nd\n", Read(Data + "Vrk.Log"));
}

// Each trimmed log one line over its limit: the run keeps exactly the limit,
// the newest lines.
TEST_F(MaintTest, TheRunCutsEachTrimmedLogToItsLimit) {
  const std::map<std::string, int> limits = {
      {"VRK.ERROR", 15}, {"VRK.DEATHS", 15}, {"VRK.NEWS", 20},    {"Vrk.Gamble", 20},
      {"Vrk.Log", 20},   {"Vrk.Mail", 20},   {"Vrk.Emperor", 10},
  };
  for (const auto& [name, keep] : limits) Put(Data + name, NumberedLines(1, keep + 1, "\n"));
  Logged([] { RunMaintenance(RunSetupOf(Session)); });
  for (const auto& [name, keep] : limits) {
    EXPECT_EQ(NumberedLines(2, keep + 1, "\n"), Read(Data + name)) << name;
  }
}

TEST_F(MaintTest, TrimFileIgnoresAMissingFileAndNoLimit) {
  Put(Data + "Vrk.Log", NumberedLines(1, 30, "\n"));
  EXPECT_EQ("", Logged([&] {
              TrimFile(Data + "VRK.NEWS", 20);
              TrimFile(Data + "Vrk.Log", 0);
            }));
  EXPECT_FALSE(Exists(Data + "VRK.NEWS"));
  EXPECT_EQ(NumberedLines(1, 30, "\n"), Read(Data + "Vrk.Log"));
}

TEST_F(MaintTest, TrimFileLogsALogItCannotRead) {
  Put(Data + "VRK.NEWS", NumberedLines(1, 30, "\n"));
  ::chmod((Data + "VRK.NEWS").c_str(), 0);
  const std::string log = Logged([&] {
    EXPECT_EQ(1, AsUnprivileged([&] {
                TrimFile(Data + "VRK.NEWS", 20);
                return MaintErrorCount();
              }));
  });
  EXPECT_EQ("  [trim: failed to read VRK.NEWS: Permission denied]\n", log);
}

// Two nodes append numbered lines while the run trims the log again and
// again. The trim keeps more lines than are appended while it runs, so the
// final log must hold every line of both nodes from the first one it kept
// on, with no gap: a line written into a replaced file would leave one.
TEST_F(MaintTest, TrimmingLosesNoLineAppendedMeanwhile) {
  const std::string log = Data + "VRK.NEWS";
  constexpr int LINES_PER_NODE = 1000;
  constexpr int KEEP = 1200;
  std::vector<pid_t> nodes;
  for (const char* node : {"a", "b"}) {
    std::fflush(stdout);
    const pid_t pid = ::fork();
    if (pid == 0) {
      for (int i = 1; i <= LINES_PER_NODE; ++i) {
        AppendLocked(log, std::string(node) + " " + std::to_string(i) + "\r\n");
      }
      ::_exit(0);
    }
    nodes.push_back(pid);
  }
  Logged([&] {
    for (int running = 2; running > 0;) {
      TrimFile(log, KEEP);
      running = 0;
      for (pid_t& pid : nodes) {
        if (pid > 0 && ::waitpid(pid, nullptr, WNOHANG) == pid) pid = -1;
        if (pid > 0) ++running;
      }
    }
  });
  std::map<std::string, std::vector<int>> seen;
  for (const std::string& line : SplitLines(Read(log))) {
    const size_t space = line.find(' ');
    seen[line.substr(0, space)].push_back(std::stoi(line.substr(space + 1)));
  }
  EXPECT_EQ(2u, seen.size());
  for (const auto& [node, numbers] : seen) {
    EXPECT_EQ(LINES_PER_NODE, numbers.back()) << node;
    for (size_t i = 1; i < numbers.size(); ++i) {
      ASSERT_EQ(numbers[i - 1] + 1, numbers[i]) << "node " << node << " lost a line";
    }
  }
}
