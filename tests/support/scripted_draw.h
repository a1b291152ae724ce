// A random source for rules tests: draws from a script, each entry the n
// expected and the value given, with no terminal and no global generator.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/random.h"

class TScript {
 public:
  explicit TScript(std::vector<std::pair<int64_t, int64_t>> ADraws) : FDraws(std::move(ADraws)) {}
  // The source; valid while the script lives.
  TDraw Draw() {
    return TDraw([this](int64_t n) {
      EXPECT_LT(FNext, FDraws.size()) << "an unscripted draw of " << n;
      if (FNext >= FDraws.size()) return int64_t{0};
      EXPECT_EQ(FDraws[FNext].first, n) << "draw " << FNext;
      return FDraws[FNext++].second;
    });
  }
  bool AllUsed() const { return FNext == FDraws.size(); }

 private:
  std::vector<std::pair<int64_t, int64_t>> FDraws;
  size_t FNext = 0;
};
