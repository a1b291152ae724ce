/*
 * Two name checks at login, each paired with the message that refuses the caller. One finds a
 * roster ruler whose player file the alias reaches under another spelling. The other spots the
 * board mark, which bars founding a new realm.
 */
#include "game/login.h"

#include "league/letters.h"
#include "rules/names.h"
#include "rules/player.h"
#include "rules/session.h"

std::string RulerOfAnotherName(const std::string& ADataDir, const std::string& AAlias) {
  const std::string holder = RosterNameOfFile(LoadRoster(ADataDir), AAlias);
  // A holder equal to the alias after normalizing counts as the caller's own realm, so it yields
  // empty, like no holder at all.
  if (NormalizePlayerName(holder) == NormalizePlayerName(AAlias)) return std::string();
  return holder;
}

void TellNameTooClose(TTerminal& ATerm, const std::string& AHolder) {
  ATerm.WriteLn();
  ATerm.WriteLn("|0CThat name is too close to the ruler " + AHolder + "'s name.");
  ATerm.WriteLn("|0CPlease call again under another name.|07");
}

bool HoldsBoardMark(const std::string& AAlias) {
  return AAlias.find(kBoardMark) != std::string::npos;
}

void TellNameHoldsBoardMark(TTerminal& ATerm) {
  ATerm.WriteLn();
  ATerm.WriteLn(std::string("|0CA new ruler's name may not hold \"") + kBoardMark +
                "\": it marks the rulers of the league's other boards.");
  ATerm.WriteLn("|0CPlease call again under another name.|07");
}
