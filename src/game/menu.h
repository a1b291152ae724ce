// The one-key main menu and its account commands: tax rate, suicide, quit
// and the sysop's maintenance key.
#pragma once

#include "ui/call.h"

// Prompts for one key and runs its command.
void DispatchOnce(TCall& ACall);

void DoTax(TCall& ACall);
void DoSuicide(TCall& ACall);
void DoQuit(TCall& ACall);
void DoSysopMaint(TCall& ACall);
