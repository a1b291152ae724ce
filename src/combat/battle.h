// The battle menu and the curse command: one action against another ruler.
#pragma once
#include <cstdint>

#include "rules/record_store.h"
#include "ui/call.h"

// Lets the caller pick another ruler and take one action against it. The
// caller's record and the defender's are saved together as soon as the
// action is over. In a league the caller may instead march on a realm of
// another board (combat/league_march.h). True when the action counts as a
// fight (a battle fought, a joust held, any raid command given, an army
// sent to another board); the caller then counts it.
bool DoBattleMenu(TCall& ACall, TPlayerRecord& AAttacker, int64_t AAttackerArmyStarved);

// Lays a paid curse on another ruler; the caster's record and the victim's
// are saved together.
void DoCurseUser(TCall& ACall, TPlayerRecord& ACaster);
