// Armies sent from the battle menu against realms of other boards of the
// league. A march leaves at once, as one commit: the soldiers leave the
// attacker's realm, the march is counted as one of the day's fights and one
// of the day's marches (league/marchdays, combat/march_days.h), and its file
// (league/marches/<id>) and its MARCH record for the target's board (an entry
// of league/outbox/) are written. The league runs carry it from there.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "league/march.h"
#include "rules/record_store.h"
#include "ui/call.h"

// A march of ASoldiers of AAttacker's soldiers (with the snapshot of its
// other figures) from board ABoard on ATarget of board ATargetBoard, leaving
// now.
TMarch NewMarch(int32_t ABoard, const TVarkandPlayer& AAttacker, int32_t ATargetBoard,
                const std::string& ATarget, int64_t ASoldiers);

// Sends AMarch from AAttacker's realm as one commit through AStore (the game's
// data directory ADataDir): the attacker's record with the marching soldiers
// gone and the fight counted, the march's file, its outbox entry and the
// ruler's count of marches today. On any failure nothing is written and
// AAttacker is as it was.
TRecordResult SendMarch(const TRecordStore& AStore, const std::string& ADataDir,
                        TPlayerRecord& AAttacker, const TMarch& AMarch);

// One line for each of ARuler's marches still away, oldest first:
// "320 soldiers are marching on Bob of Ice Castle".
std::vector<std::string> MarchesAway(const std::string& ADataDir, const std::string& ARuler);
// Writes them (nothing when no army is away).
void ShowMarchesAway(TCall& ACall, const std::string& ARuler);

// The march from the battle menu: the caller picks the board, the ruler of
// that board (from the league standing) and how many soldiers, and
// confirms; or is told why no army can march. True when an army left; its
// fight is then counted in the record saved.
bool DoMarch(TCall& ACall, TPlayerRecord& AAttacker);
