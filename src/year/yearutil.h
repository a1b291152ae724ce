// Small helpers the year's screens share: reading amounts and keys, paying
// and laying out numbers (the rules' own helpers are in year/rule_util.h).
#pragma once
#include <cstdint>
#include <string>

#include "platform/text.h"  // the report columns, FormatNum, CountLine
#include "rules/curse.h"
#include "ui/call.h"
#include "year/rule_util.h"

// Writes APrompt, reads an amount with the digits-only editor and writes a
// blank line. A blank or unreadable answer gives ADefault.
int64_t PromptAmount(TCall& ACall, const std::string& APrompt, int64_t ADefault = 0);

// Writes a blank line and the text: how curse decay reports a lifted curse.
TCurseMessenger CurseMsgWriter(TTerminal& ATerm);

// Takes ACost from AMoney and tells the caller what the purchase cost.
void PayFor(TCall& ACall, int64_t& AMoney, int64_t ACost);

// Asks "(B)uy or (S)ell" and returns the key pressed, upper-cased.
char AskBuyOrSell(TCall& ACall);

// Writes CountLine(ACount, ARest) (platform/text.h).
void WriteCountLine(TCall& ACall, int64_t ACount, const std::string& ARest);
