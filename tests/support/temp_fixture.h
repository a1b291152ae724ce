// A fixture for code below the door kit: a fresh temporary directory, the
// test clock, a scripted random source and the program's end raised as an
// error.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Draws made through Random(n) must match the script: each entry is the n
// expected and the value to return.
class TScriptedRandom {
 public:
  void Expect(std::vector<std::pair<int64_t, int64_t>> draws);
  // Fails the test when scripted draws were not made.
  void VerifyAllUsed();
  bool Active() const { return FActive; }

 private:
  std::vector<std::pair<int64_t, int64_t>> FDraws;
  size_t FNext = 0;
  bool FActive = false;
};

class TempDirTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes a file below the temporary directory, creating directories.
  std::string WriteFile(const std::string& relative, const std::string& content);
  std::string Path(const std::string& relative) const { return TempDir + "/" + relative; }

  TScriptedRandom Draws;
  std::string TempDir;
};
