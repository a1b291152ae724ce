// Plain lines on standard output for the run modes that have no caller
// (maintenance and the utility): pipe colour codes are stripped.
#pragma once
#include <string>

void PlainWrite(const std::string& AText);
void PlainWriteLn(const std::string& AText = std::string());

// One line on standard error, colour codes stripped: for a fault that has
// nowhere else to go.
void PlainErrorLn(const std::string& AText);
