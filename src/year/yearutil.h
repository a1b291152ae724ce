// Small helpers the year's phases share: ranged draws, reading amounts and
// keys, filling and laying out numbers.
#pragma once
#include <cstdint>
#include <string>

#include "platform/random.h"
#include "platform/text.h"  // the report columns, FormatNum, CountLine
#include "rules/curse.h"
#include "ui/call.h"

// A whole number from ALo to AHi inclusive: Random(AHi - ALo + 1) + ALo.
// When AHi <= ALo it is ALo and nothing is drawn.
int64_t RandRange(int64_t ALo, int64_t AHi);
// The same from the random source ADraw.
int64_t RandRange(int64_t ALo, int64_t AHi, const TDraw& ADraw);

// Writes APrompt, reads an amount with the digits-only editor and writes a
// blank line. A blank or unreadable answer gives ADefault.
int64_t PromptAmount(TCall& ACall, const std::string& APrompt, int64_t ADefault = 0);

// Writes a blank line and the text: how curse decay reports a lifted curse.
TCurseMessenger CurseMsgWriter(TTerminal& ATerm);

// What a purchase cost, as every purchase of the year tells it.
std::string PurchaseCostLine(int64_t ACost);
// Takes ACost from AMoney and tells the caller what the purchase cost.
void PayFor(TCall& ACall, int64_t& AMoney, int64_t ACost);

// Asks "(B)uy or (S)ell" and returns the key pressed, upper-cased.
char AskBuyOrSell(TCall& ACall);

// Writes CountLine(ACount, ARest) (platform/text.h).
void WriteCountLine(TCall& ACall, int64_t ACount, const std::string& ARest);

// ANumerator div ADenominator, truncating. A denominator of 0 gives 0, and
// INT64_MIN div -1 wraps instead of trapping.
int64_t DivOrZero(int64_t ANumerator, int64_t ADenominator);
