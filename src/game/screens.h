// The main menu's read-only screens: status, rulers, menu, help, about and
// the honour roll, the fight news and the obituaries.
#pragma once

#include <cstdint>
#include <string>

#include "ui/call.h"

void DoStatus(TCall& ACall);
void DoListRulers(TCall& ACall);
void DoShowMenu(TCall& ACall);
void DoShowHelp(TCall& ACall);
void DoShowAbout(TCall& ACall);
// Whether the board plays in a league (a league half configured counts as
// none here: the league run and the setup check report it).
bool InLeague(const TVarkandConfig& AConfig);
// The honour roll; a board in a league also shows the league's two boards.
void DoHonor(TCall& ACall, bool AInLeague);
void ShowHonorMenu(TCall& ACall, bool AInLeague);
void DoFightNews(TCall& ACall);
void DoObits(TCall& ACall);

// S preceded by (AWidth - length) / 2 blanks; S itself when it does not fit.
// The length counts every byte, so centre plain text only.
std::string CenterText(const std::string& S, int32_t AWidth);
