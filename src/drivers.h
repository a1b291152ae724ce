// The drivers of the three working run modes.
#pragma once

// A caller's visit, from login to quit.
void PlayGame();
// The nightly maintenance run; false when it reported errors.
bool RunMaintenance();
// The sysop's console utility; false when it reported errors.
bool RunUtility();
