// The drivers of the run modes.
#pragma once

// A caller's visit, from login to quit.
void PlayGame();
// The nightly maintenance run; false when it reported errors.
bool RunMaintenance();
// The sysop's console utility; false when it reported errors.
bool RunUtility();
// The set-up check: one line a finding on standard output; returns the exit
// code (0 a call would work, 1 something would stop a call, 2 no usable
// configuration).
int RunCheck();
