/*
 * Console input and output for the sysop utility. SayLn, Blank and Prompt write through the
 * plain-output layer, while WriteLine writes to stdout itself and flushes. Prompt reads one whole
 * line and ends the program at the end of input; PromptChoice and PromptInt build on its trimmed
 * answer.
 */
#include "util/console.h"

#include <charconv>
#include <cstdio>
#include <iostream>

#include "platform/plain_output.h"
#include "platform/program_end.h"
#include "platform/text.h"

namespace {

// The next line of standard input without its line feed; false at its end.
bool ReadInputLine(std::string& ALine) {
  return static_cast<bool>(std::getline(std::cin, ALine));
}

}  // namespace

void SayLn(const std::string& S) {
  PlainWriteLn(S);
}

void Blank() {
  PlainWriteLn();
}

void WriteLine(const std::string& S) {
  const std::string line = S + "\n";
  // The line is written and flushed at once, so it appears before the next wait for input.
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fflush(stdout);
}

std::string Prompt(const std::string& APrompt) {
  PlainWrite(APrompt);
  std::string line;
  if (!ReadInputLine(line)) {
    Blank();
    SayLn("(end of input)");
    // Callers never receive an answer past the end of input, because the program ends here with
    // code 0.
    EndProgram(0);
  }
  return TrimSpaces(line);
}

std::string PromptChoice(const std::string& APrompt) {
  return UpperCase(Prompt(APrompt));
}

bool PromptInt(const std::string& APrompt, int64_t& AValue) {
  const std::string answer = Prompt(APrompt);
  // An empty answer, such as a bare Enter, is rejected before any conversion is tried.
  return !answer.empty() && TryStrToInt64(answer, AValue);
}

void PressEnter() {
  PlainWrite("Press Enter to continue... ");
  std::string discarded;
  // The result is ignored, so at the end of input this returns instead of ending the program.
  ReadInputLine(discarded);
  Blank();
}

void ShowHeader(const std::string& ATitle) {
  const std::string rule(48, '=');
  Blank();
  SayLn(rule);
  SayLn("  " + ATitle);
  SayLn(rule);
}
