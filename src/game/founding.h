// Founding the caller's realm: what a first visit and a surrender share.
#pragma once
#include "ui/call.h"

// G.P becomes a new realm under the caller's alias, founded today; the next
// save replaces the file whole.
void FoundRealm(const TCall& ACall);
