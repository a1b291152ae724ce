// The sysop utility's console: plain lines on standard output, whole lines
// from standard input. Texts given to SayLn and Prompt lose their pipe colour
// codes; WriteLine prints its text as it is.
#pragma once
#include <cstdint>
#include <string>

#include "platform/text.h"

void SayLn(const std::string& S);
void Blank();
void WriteLine(const std::string& S);

// Shows the prompt and returns the next line with blanks trimmed at both
// ends. At the end of standard input the program ends with exit code 0.
std::string Prompt(const std::string& APrompt);
// Prompt's answer upper-cased; a choice is decided by its first character.
std::string PromptChoice(const std::string& APrompt);
// Prompt's answer as a whole number; false when it is empty or not one.
bool PromptInt(const std::string& APrompt, int64_t& AValue);
// Waits for Enter; at the end of standard input it just returns.
void PressEnter();
void ShowHeader(const std::string& ATitle);
