#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/config.h"
#include "support/growth.h"

namespace {

// A sysop's configuration may carry any number of keys the game does not
// know; each must cost about the same however many came before it.
std::vector<std::string> UnknownKeys(size_t ABytes) {
  std::vector<std::string> lines;
  size_t bytes = 0;
  for (int i = 0; bytes < ABytes; ++i) {
    lines.push_back("Custom" + std::to_string(i) + "=x");
    bytes += lines.back().size() + 1;
  }
  return lines;
}

TEST(ConfigSize, UnknownKeysCostTheSameEach) {
  EXPECT_TRUE(GrowsLinearly(
      [](size_t ABytes) { TVarkandConfig().LoadFromStrings(UnknownKeys(ABytes)); }, 1u << 18));
  const std::vector<std::string> lines = UnknownKeys(1u << 20);
  TVarkandConfig config;
  EXPECT_LT(CpuSeconds([&] { config.LoadFromStrings(lines); }), 10.0);
  EXPECT_EQ(static_cast<int32_t>(lines.size()), config.ExtraCount());
  EXPECT_EQ("x", config.GetExtra("CUSTOM0"));
  EXPECT_EQ("x", config.GetExtra("custom" + std::to_string(lines.size() - 1)));
  // A repeated key still replaces the first value instead of adding another.
  config.AssignKey("custom7", "y");
  EXPECT_EQ("y", config.GetExtra("Custom7"));
  EXPECT_EQ(static_cast<int32_t>(lines.size()), config.ExtraCount());
}

}  // namespace
