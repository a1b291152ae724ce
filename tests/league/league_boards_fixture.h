// Boards of one league on one machine, each its own game tree, with a mailer
// that is a function: it moves what each board put in its outbound boxes
// into the inbound box of the board at the other end of the link.
#pragma once
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "league/league_settings.h"
#include "rules/config.h"
#include "rules/record_store.h"
#include "rules/session.h"
#include "support/temp_fixture.h"

struct TTestBoard {
  int32_t Number = 0;
  std::string Root;
  TVarkandConfig Config;
  TLeagueSettings Settings;
  TGameDirs Dirs;
  std::string WebDir;  // where its league runs write the league's page ("" for none)
};

class LeagueBoardsTest : public TempDirTest {
 protected:
  void TearDown() override;

  // Boards with these numbers (the first is the hub), and the hub's list.
  void SetUpBoards(const std::vector<std::pair<int32_t, std::string>>& ABoards);

  TTestBoard& Board(int32_t ANumber) { return FBoards.at(ANumber); }
  // A realm on the board's roster with these figures.
  void AddRealm(int32_t ABoard, const std::string& AName, int64_t AAcres, int64_t ASoldiers);
  // A realm rich enough that no battle executes its ruler.
  void AddRichRealm(int32_t ABoard, const std::string& AName, int64_t ASoldiers);
  // The ruler's record as its file holds it.
  TPlayerRecord Loaded(int32_t ABoard, const std::string& AName);
  // A march of ASoldiers of AName's, sent as the battle menu sends it.
  void SendArmy(int32_t ABoard, const std::string& AName, int32_t ATargetBoard,
                const std::string& ATarget, int64_t ASoldiers);
  // The ruler's feed ("" when there is none).
  std::string Feed(int32_t ABoard, const std::string& AName) const;
  // One league run of the board; false when it logged errors.
  bool Run(int32_t ANumber);
  // The mailer: every packet waiting in an outbound box moves to the other
  // end. AChange may alter each one on the way and gives the names it
  // arrives under (none: lost; two: a copy the mailer renamed). Gives the
  // number moved.
  using TInTransit =
      std::function<std::vector<std::string>(const std::string& AName, std::string& ABytes)>;
  int Carry(const TInTransit& AChange = {});
  // Mailers that misbehave: each packet delivered twice (the second under
  // the name the mailer gives a copy), or lost the first time it is seen
  // (ASeen holds the names seen; a board puts it out again).
  static TInTransit DeliveredTwice();
  static TInTransit LostTheFirstTime(std::set<std::string>& ASeen);

  // League runs of every board and mailer passes until nothing moves.
  void Settle(const TInTransit& AChange = {}, int AMaxPasses = 12);

  // The names in a directory below the board's root (hidden ones left out).
  std::vector<std::string> FilesIn(int32_t ANumber, const std::string& ARelative) const;
  std::string ReadBoardFile(int32_t ANumber, const std::string& ARelative) const;

  int32_t Hub = 0;

 private:
  std::map<int32_t, TTestBoard> FBoards;
};
