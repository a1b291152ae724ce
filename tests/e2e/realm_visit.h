// A caller's visits to a game of the built door: a realm written before the
// call, logging in over a socket, playing keys and answering every question
// until a text comes, quitting; the realm as it was saved.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "e2e/harness.h"
#include "rules/player.h"
#include "support/records.h"

inline const std::string kMenuPrompt = "Your command (? for menu): ";
inline const std::string kCaller = "Tester";

// Sends AKeys, then answers every question as it comes until AUntil has been
// shown. Returns the text shown from AKeys on, up to and including AUntil
// (everything shown when AUntil never came).
inline std::string PlayUntil(TDoorHarness& ADoor, const std::string& AKeys,
                      const std::string& AUntil = kMenuPrompt) {
  const TAnswered answered = AnswerUntil(ADoor, AKeys, AUntil);
  if (!answered.Found) ADD_FAILURE() << "no \"" << AUntil << "\" in time";
  return answered.Shown;
}

// Starts the door for ACaller with a DOOR32.SYS on a socket and logs in.
inline std::string LogIn(TDoorHarness& ADoor, const std::string& ACaller = kCaller) {
  const int fd = ADoor.ConnectCaller();
  std::string dropFile = Door32Sys(2, fd);
  const std::string alias = "\r\n" + kCaller + "\r\n";
  dropFile.replace(dropFile.find(alias), alias.size(), "\r\n" + ACaller + "\r\n");
  ADoor.Start({"-D" + ADoor.WriteFile("node1/door32.sys", dropFile)});
  return PlayUntil(ADoor, "");
}

inline void QuitAndEnd(TDoorHarness& ADoor) {
  ADoor.Send("Qy");
  EXPECT_EQ(0, ADoor.WaitExit());
}

inline std::string PlayersDir(const TDoorHarness& ADoor) {
  return ADoor.Path("players/");
}

// Writes a caller's record before the call, made by AChange from a new realm.
inline void WriteRealm(TDoorHarness& ADoor, const std::function<void(TVarkandStats&)>& AChange,
                const std::string& ACaller = kCaller) {
  TVarkandPlayer p;
  InitNewPlayer(p);
  p.Name = ACaller;
  p.FirstPlay = "Jan 01";
  AChange(p.Stats);
  SavePlayer(PlayersDir(ADoor), p);
}

inline TVarkandPlayer SavedRealm(const TDoorHarness& ADoor, const std::string& ACaller = kCaller) {
  TVarkandPlayer p;
  EXPECT_TRUE(ReadRecord(PlayersDir(ADoor), ACaller, p));
  return p;
}

// Every rank-3 condition, with room to spare for whatever event comes.
inline void EmperorReady(TVarkandStats& s) {
  s.Rank = 2;
  s.Nobles = 1000;
  s.Palace = 12;
  s.Soldiers = 100000;
  s.Acres = 1000000;
  s.Serfs = 1000000;
  s.Spies = 10;
  s.FightsWon = 1;
  s.Bushels = 1000000000;
  s.Money = 1000000000;
}
