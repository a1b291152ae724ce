// The main menu's read-only screens: status, rulers, menu, help, about and
// the honour roll, the fight news and the obituaries.
#pragma once
#include <cstdint>
#include <string>

void DoStatus();
void DoListRulers();
void DoShowMenu();
void DoShowHelp();
void DoShowAbout();
void DoHonor();
void ShowHonorMenu();
void DoFightNews();
void DoObits();

// S preceded by (AWidth - length) / 2 blanks; S itself when it does not fit.
// The length counts every byte, so centre plain text only.
std::string CenterText(const std::string& S, int32_t AWidth);
