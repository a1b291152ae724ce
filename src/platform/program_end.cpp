/*
 * Keeps a process-wide list of exit actions and an optional handler that replaces the final exit
 * step of EndProgram.
 */
#include "platform/program_end.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

struct TExitAction {
  int Id;
  std::function<void()> Action;
};

std::vector<TExitAction>& Actions() {
  static std::vector<TExitAction> actions;
  return actions;
}

std::function<void(int)>& EndHandler() {
  static std::function<void(int)> handler;
  return handler;
}

// Ids start at 1 and only increase, so two registrations never share one.
int gNextId = 1;

}  // namespace

int AddExitAction(std::function<void()> action) {
  int id = gNextId++;
  Actions().push_back({id, std::move(action)});
  return id;
}

void RemoveExitAction(int id) {
  auto& list = Actions();
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->Id == id) {
      list.erase(it);
      return;
    }
  }
}

void RunExitActions() {
  auto& list = Actions();
  while (!list.empty()) {
    // Moved out and popped before it runs, so an action that registers, removes or ends the
    // program again never sees itself still listed.
    auto action = std::move(list.back().Action);
    list.pop_back();
    if (action) action();
  }
}

void EndProgram(int code) {
  RunExitActions();
  if (EndHandler()) {
    EndHandler()(code);
    // Thrown even when the handler returns, so EndProgram never returns.
    throw TProgramEnded{code};
  }
  std::fflush(nullptr);
  std::exit(code);
}

void SetProgramEndHandler(std::function<void(int code)> handler) {
  EndHandler() = std::move(handler);
}

void ThrowOnProgramEnd() {
  SetProgramEndHandler([](int code) { throw TProgramEnded{code}; });
}
