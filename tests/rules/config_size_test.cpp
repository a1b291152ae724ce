#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "rules/config.h"

namespace {

// A sysop's configuration may carry any number of keys the game does not
// know; each must cost about the same however many came before it.
TEST(ConfigSize, MegabyteOfUnknownKeysLoadsQuickly) {
  std::vector<std::string> lines;
  size_t bytes = 0;
  for (int i = 0; bytes < (1u << 20); ++i) {
    lines.push_back("Custom" + std::to_string(i) + "=x");
    bytes += lines.back().size() + 1;
  }
  TVarkandConfig config;
  const std::clock_t start = std::clock();  // processor time: a busy machine does not count
  config.LoadFromStrings(lines);
  EXPECT_LT(std::clock() - start, CLOCKS_PER_SEC);
  EXPECT_EQ(static_cast<int32_t>(lines.size()), config.ExtraCount());
  EXPECT_EQ("x", config.GetExtra("CUSTOM0"));
  EXPECT_EQ("x", config.GetExtra("custom" + std::to_string(lines.size() - 1)));
  // A repeated key still replaces the first value instead of adding another.
  config.AssignKey("custom7", "y");
  EXPECT_EQ("y", config.GetExtra("Custom7"));
  EXPECT_EQ(static_cast<int32_t>(lines.size()), config.ExtraCount());
}

}  // namespace
