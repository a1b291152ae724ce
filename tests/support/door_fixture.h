// A fixture for code that talks through the door kit: a fresh door over a
// scripted transport (also the current door of the features' old path), the
// test clock, a scripted random source and a fresh temporary directory.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "doorkit/door_session.h"
#include "support/test_transport.h"

class TCurrentDoor;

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

class DoorTest : public ::testing::Test {
 protected:
  DoorTest();
  ~DoorTest() override;
  void SetUp() override;
  void TearDown() override;

  // The test's door, over Io (made with the fixture, so members may hold it).
  TDoor& Door() { return *FDoor; }
  // Replaces the door with a fresh one over Io, as the next call finds it
  // (what was made over the old one, a terminal, must not be used again).
  TDoor& NewDoor();
  // Sets a fresh door up as the test wants it: the first at SetUp, then each
  // NewDoor. Subclasses add their part.
  virtual void PrepareDoor(TDoor&) {}

  // Text sent since the last call.
  std::string Output() { return Io.TakeOutput(); }
  // Writes a file below the temporary directory, creating directories.
  std::string WriteFile(const std::string& relative, const std::string& content);
  std::string Path(const std::string& relative) const { return TempDir + "/" + relative; }

  TTestTransport Io;
  TScriptedRandom Draws;
  std::string TempDir;

 private:
  std::unique_ptr<TDoor> FDoor;
  std::unique_ptr<TCurrentDoor> FCurrent;
};
