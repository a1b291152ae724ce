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
void DoHonor(TCall& ACall);
void ShowHonorMenu(TCall& ACall);
void DoFightNews(TCall& ACall);
void DoObits(TCall& ACall);

// S preceded by (AWidth - length) / 2 blanks; S itself when it does not fit.
// The length counts every byte, so centre plain text only.
std::string CenterText(const std::string& S, int32_t AWidth);
