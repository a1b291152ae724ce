/*
 * Founds a fresh realm in G.P under the caller's name and sets G.Rebuilt.
 */
#include "game/founding.h"

#include "game/state.h"
#include "rules/realm.h"

void FoundRealm(const TCall& ACall) {
  FoundRealm(G.P, ACall.CallerName);
  G.Rebuilt = true;
}
