// A scripted caller for the stress programs: answers the door's questions as
// they appear, with answers that may depend on what was shown, and times
// each answer from the key sent to the next complete prompt.
#pragma once
#include <chrono>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "e2e/harness.h"

// A question and how to answer it; AShown is the plain text of the step up
// to and including the question.
struct TQuestion {
  std::string Prompt;
  std::function<std::string(const std::string& AShown)> Answer;
};

// A question always answered with the same keys.
TQuestion Fixed(const std::string& APrompt, const std::string& AKeys);

// One answer's time: from the keys sent to the next complete prompt.
struct TLatency {
  double Ms = 0;
  std::string Prompt;  // the prompt it waited for
};

class TScriptedCaller {
 public:
  explicit TScriptedCaller(TDoorHarness& ADoor) : FDoor(ADoor) {}

  // Waits between AMinMs and AMaxMs milliseconds (drawn from ASeed) before
  // each answer, as a person reads and types; 0 and 0 answer at once. The
  // wait is not part of the time measured.
  void Pace(int AMinMs, int AMaxMs, unsigned ASeed);

  // Sends AKeys, then answers each question as it is shown until AUntil is
  // shown. True when AUntil came within ASeconds; AShown gets the plain text
  // shown from AKeys on (up to AUntil when it came).
  bool Step(const std::string& AKeys, const std::string& AUntil,
            const std::vector<TQuestion>& AQuestions, std::string& AShown, int ASeconds = 120);

  // As Step, within AMs milliseconds.
  bool StepWithin(const std::string& AKeys, const std::string& AUntil,
                  const std::vector<TQuestion>& AQuestions, std::string& AShown, int AMs);

  // The time from each key sent to the next complete prompt.
  const std::vector<TLatency>& Latencies() const { return FLatencies; }

 private:
  // Sends AKeys after the think time; the moment they went.
  std::chrono::steady_clock::time_point SendPaced(const std::string& AKeys);

  TDoorHarness& FDoor;
  std::vector<TLatency> FLatencies;
  int FThinkMin = 0, FThinkMax = 0;
  std::minstd_rand FThink;
};

// The lines of a plain text (CR LF, LF or CR ends a line).
std::vector<std::string> PlainLines(const std::string& AText);

// The median and the given percentile (0-100) of a set of samples.
double Percentile(std::vector<double> ASamples, double APercent);
