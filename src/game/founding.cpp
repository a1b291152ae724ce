#include "game/founding.h"

#include "doorkit/door.h"
#include "game/state.h"
#include "rules/realm.h"

void FoundRealm() {
  FoundRealm(G.P, DoorDropInfo.Alias);
  G.Rebuilt = true;
}
