// Making a combat action's outcome last: both records saved together (or the
// executed defender's realm removed), then the action's lines written.
#pragma once
#include <string>

#include "combat/context.h"
#include "rules/record_store.h"
#include "ui/call.h"

// Saves the attacker and the defender together through the record layer;
// after an execution it deletes the defender's file, takes the name off the
// roster and deletes its feed and mailbox instead of saving it. When that
// fails (a record vanished or could not be written) the attacker's record
// goes back to ABefore, so no side keeps a gain the other did not pay for,
// the caller is told, and the action's lines are dropped. True on success.
bool RecordOutcome(TCall& ACall, TRaidContext& C, TPlayerRecord& AAttacker,
                   TPlayerRecord& ADefender, const TVarkandPlayer& ABefore);

// Tells the caller that an action's records could not be saved, naming
// whose record failed: the attacker's (AAttackerName) or the defender's.
void WarnNotSaved(TCall& ACall, const TRecordResult& AResult, const std::string& AAttackerName);

// Removes a ruler's name from the roster in ADataDir, under the roster's lock.
void RemovePlayerFromRoster(const std::string& ADataDir, const std::string& AName);
