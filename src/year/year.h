// One year of the caller's realm (menu key C).
#pragma once
#include <string>

void DoNewYear();
// Writes a blank line and S: how curse decay reports a lifted curse.
void CurseMsgWriter(const std::string& S);
