#include "combat/battle.h"

#include "doorkit/door.h"

// Combat arrives in a later version; until then the offer changes nothing.
bool DoBattleMenu(TVarkandPlayer&, const std::string&, const std::string&, int64_t) {
  DoorWriteLn("|0EAttacking other realms is not available yet.|07");
  return false;
}

void DoCurseUser(TVarkandPlayer&) {
  DoorWriteLn("|0ECasting curses is not available yet.|07");
}
