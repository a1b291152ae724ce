#include "game/login.h"

#include "doorkit/door.h"
#include "rules/names.h"
#include "rules/player.h"
#include "rules/session.h"

std::string RulerOfAnotherName(const std::string& AAlias) {
  const std::string holder = RosterNameOfFile(LoadRoster(Session.DataDir()), AAlias);
  if (NormalizePlayerName(holder) == NormalizePlayerName(AAlias)) return std::string();
  return holder;
}

void TellNameTooClose(const std::string& AHolder) {
  DoorWriteLn();
  DoorWriteLn("|0CThat name is too close to the ruler " + AHolder + "'s name.");
  DoorWriteLn("|0CPlease call again under another name.|07");
}
