// Founding the caller's realm: what a first visit and a surrender share.
#pragma once

// G.P becomes a new realm under the caller's alias, founded today; the next
// save replaces the file whole.
void FoundRealm();
