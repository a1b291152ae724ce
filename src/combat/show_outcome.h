// Showing a combat action's outcome to the caller and making it the action's.
#pragma once
#include <string>

#include "combat/action_rules.h"
#include "combat/context.h"
#include "ui/call.h"

// Writes each line with a line break.
void ShowLines(TTerminal& ATerm, const TShownLines& ALines);

// The context's two sides for the rules, stamped ATimestamp.
TCombatSides SidesOf(const TRaidContext& C, const std::string& ATimestamp);

// Shows the outcome and hands it to the context: both sides' figures, the
// lines it leaves and an execution.
void TakeOutcome(TCall& ACall, TRaidContext& C, const TCombatOutcome& AOutcome);
