// The game directory make run prepares (its game-dir step, run here alone
// so that no game starts): a fresh one gets the shipped configuration, the
// screens and the four directories the configuration names; a second run
// brings back a screen the sysop deleted and keeps every file the sysop
// edited.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "e2e/harness.h"
#include "e2e/shell_command.h"
#include "support/file_text.h"

namespace fs = std::filesystem;

namespace {

const fs::path SOURCE = VARKAND_SOURCE_DIR;

TCommandResult PrepareGameDir(const fs::path& ADir) {
  return RunCommand("make -s -C " + ShellQuote(SOURCE.string()) + " game-dir GAME_DIR=" +
                    ShellQuote(ADir.string()));
}

TEST(MakeRun, PreparesTheGameDirectoryAndKeepsTheSysopsFiles) {
  if (!HaveCommand("make")) GTEST_SKIP() << "make is not installed";
  TDoorHarness scratch(VARKAND_BINARY);  // only its directory is used
  const fs::path game = fs::path(scratch.Dir()) / "game";

  const TCommandResult first = PrepareGameDir(game);
  ASSERT_EQ(0, first.ExitCode) << first.Output;
  EXPECT_EQ(ReadAll(SOURCE / "data/Vrk.Config"), ReadAll(game / "Vrk.Config"));
  for (const auto& screen : fs::directory_iterator(SOURCE / "data/screens")) {
    EXPECT_EQ(ReadAll(screen.path()), ReadAll(game / "screens" / screen.path().filename()))
        << screen.path().filename();
  }
  for (const char* dir : {"players", "data", "messages", "mail"}) {
    EXPECT_TRUE(fs::is_directory(game / dir)) << dir;
  }

  const std::string editedMenu = "|0EThe sysop's own menu\n";
  const std::string editedConfig = ReadAll(game / "Vrk.Config") + "/* edited */\n";
  std::ofstream(game / "screens/Vrk.Menu1", std::ios::trunc) << editedMenu;
  std::ofstream(game / "Vrk.Config", std::ios::trunc) << editedConfig;
  fs::remove(game / "screens/Vrk.Help.3");
  fs::remove(game / "mail");

  const TCommandResult second = PrepareGameDir(game);
  ASSERT_EQ(0, second.ExitCode) << second.Output;
  EXPECT_EQ(editedMenu, ReadAll(game / "screens/Vrk.Menu1"));
  EXPECT_EQ(editedConfig, ReadAll(game / "Vrk.Config"));
  EXPECT_EQ(ReadAll(SOURCE / "data/screens/Vrk.Help.3"), ReadAll(game / "screens/Vrk.Help.3"));
  EXPECT_TRUE(fs::is_directory(game / "mail"));
}

}  // namespace
