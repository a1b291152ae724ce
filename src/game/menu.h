// The one-key main menu and its account commands: tax rate, suicide, quit
// and the sysop's maintenance key.
#pragma once

// Prompts for one key and runs its command.
void DispatchOnce();

void DoTax();
void DoSuicide();
void DoQuit();
void DoSysopMaint();
