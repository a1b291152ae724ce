/*
 * Drives a door through the harness like a person at the keyboard. It sends keys after an optional
 * seeded pause, then rescans the door's output since the step began, with ANSI stripped, answering
 * the earliest question shown past the last answer. It stops when the awaited text comes or the
 * deadline passes. Each send's time to the next prompt or awaited text goes into the latencies.
 */
#include "stress/caller.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

namespace {

using TClock = std::chrono::steady_clock;

double MsSince(TClock::time_point AStart) {
  return std::chrono::duration<double, std::milli>(TClock::now() - AStart).count();
}

}  // namespace

TQuestion Fixed(const std::string& APrompt, const std::string& AKeys) {
  return {APrompt, [AKeys](const std::string&) { return AKeys; }};
}

// A negative minimum becomes 0 and the maximum is raised to the minimum, so Pace(50, 20, s) always
// waits 50 ms.
void TScriptedCaller::Pace(int AMinMs, int AMaxMs, unsigned ASeed) {
  FThinkMin = std::max(0, AMinMs);
  FThinkMax = std::max(FThinkMin, AMaxMs);
  FThink.seed(ASeed);
}

TClock::time_point TScriptedCaller::SendPaced(const std::string& AKeys) {
  // Empty keys are sent at once, with no pause.
  if (!AKeys.empty() && FThinkMax > 0) {
    std::uniform_int_distribution<int> think(FThinkMin, FThinkMax);
    std::this_thread::sleep_for(std::chrono::milliseconds(think(FThink)));
  }
  const auto sent = TClock::now();
  FDoor.Send(AKeys);
  return sent;
}

bool TScriptedCaller::Step(const std::string& AKeys, const std::string& AUntil,
                           const std::vector<TQuestion>& AQuestions, std::string& AShown,
                           int ASeconds) {
  return StepWithin(AKeys, AUntil, AQuestions, AShown, ASeconds * 1000);
}

bool TScriptedCaller::StepWithin(const std::string& AKeys, const std::string& AUntil,
                                 const std::vector<TQuestion>& AQuestions, std::string& AShown,
                                 int AMs) {
  // Only output after this offset belongs to this step.
  const size_t start = FDoor.Seen().size();
  size_t answered = 0;  // the plain text up to here has been answered
  auto sent = SendPaced(AKeys);
  const auto deadline = sent + std::chrono::milliseconds(AMs);
  bool timing = !AKeys.empty();
  while (TClock::now() < deadline) {
    AShown = StripAnsi(FDoor.Seen().substr(start));
    size_t first = std::string::npos;
    const TQuestion* question = nullptr;
    for (const TQuestion& q : AQuestions) {
      // Searching from `answered` skips prompts already answered. npos is larger than any
      // position, so only found prompts compete, and on a tie the earlier question in the list
      // wins.
      const size_t at = AShown.find(q.Prompt, answered);
      if (at < first) {
        first = at;
        question = &q;
      }
    }
    const size_t until = AShown.find(AUntil, answered);
    if (until != std::string::npos || question != nullptr) {
      // One latency per send; `timing` stays false until the next non-empty send.
      if (timing) FLatencies.push_back({MsSince(sent), question ? question->Prompt : AUntil});
      timing = false;
    }
    // The awaited text wins when it comes no later than the earliest question.
    if (until != std::string::npos && until <= first) {
      AShown.resize(until + AUntil.size());
      return true;
    }
    if (question != nullptr) {
      answered = first + question->Prompt.size();
      const std::string keys = question->Answer(AShown.substr(0, answered));
      sent = SendPaced(keys);
      timing = !keys.empty();
      // Rescan without waiting, since more output may already be shown.
      continue;
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - TClock::now());
    // Waits at most the time left, but at least 1 ms; a false return ends the step early.
    if (!FDoor.ReadAvailable(static_cast<int>(std::max<long>(1, left.count())))) break;
  }
  AShown = StripAnsi(FDoor.Seen().substr(start));
  return false;
}

std::vector<std::string> PlainLines(const std::string& AText) {
  std::vector<std::string> lines;
  std::string line;
  for (size_t i = 0; i < AText.size(); ++i) {
    const char c = AText[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(line);
      line.clear();
      // CR LF ends one line, so "a\r\nb" gives {"a", "b"}.
      if (c == '\r' && i + 1 < AText.size() && AText[i + 1] == '\n') ++i;
    } else {
      line.push_back(c);
    }
  }
  // A trailing partial line is kept, so "a\n" gives {"a"} and "a\nb" gives {"a", "b"}.
  if (!line.empty()) lines.push_back(line);
  return lines;
}

double Percentile(std::vector<double> ASamples, double APercent) {
  if (ASamples.empty()) return 0;
  std::sort(ASamples.begin(), ASamples.end());
  // Nearest rank: with 5 samples, 90 gives rank 3.6, rounded to index 4.
  const double rank = APercent / 100.0 * static_cast<double>(ASamples.size() - 1);
  return ASamples[static_cast<size_t>(std::llround(rank))];
}
