#include "combat/battle.h"

#include "ui/dialog.h"

// Combat arrives in a later version; until then the offer changes nothing.
bool DoBattleMenu(TVarkandPlayer&, const std::string&, const std::string&, int64_t) {
  NotAvailableYet("Attacking other realms");
  return false;
}

void DoCurseUser(TVarkandPlayer&) {
  NotAvailableYet("Casting curses");
}
