// Three boards of one league on this machine, as their sysops would set them
// up: each its own game (the built door) and its own binkd, board 1 the hub
// serving on a free 127.0.0.1 port, boards 2 and 3 members that poll it with
// binkd's one-shot poll. Each link has its own password and its own boxes.
#pragma once
#include <sys/types.h>

#include <map>
#include <memory>
#include <string>

#include "e2e/harness.h"

class TLeagueNet {
 public:
  TLeagueNet();
  ~TLeagueNet();
  TLeagueNet(const TLeagueNet&) = delete;
  TLeagueNet& operator=(const TLeagueNet&) = delete;

  // The hub's binkd is listening; false (with Why) when it could not start.
  bool Up() const { return FHubPid > 0; }
  const std::string& Why() const { return FWhy; }

  TDoorHarness& Game(int ABoard) { return *FGames.at(ABoard); }

  // One league run of a board through the built program; its exit code must
  // be 0 (a failure is a test failure, with its log).
  void LeagueRun(int ABoard);
  // A member's one-shot poll of the hub.
  void Poll(int ABoard);
  // League runs of every board and the members' polls, ATimes over; then the
  // members' league runs take in what their last polls brought.
  void Cycle(int ATimes = 1);
  // The nightly maintenance of a board.
  void Maintenance(int ABoard);

 private:
  void WriteBinkdConfig(int ABoard);
  bool StartHub();
  void StopHub();

  std::map<int, std::unique_ptr<TDoorHarness>> FGames;
  int FPort = -1;
  pid_t FHubPid = -1;
  std::string FWhy;
};
