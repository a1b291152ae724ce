// The one way the program ends early (door kit handlers, the utility).
#pragma once
#include <functional>

// Runs the registered exit actions (newest first), then ends the process with
// the given code. Tests replace the ending so that it throws TProgramEnded.
[[noreturn]] void EndProgram(int code);

// Actions that must run however the program ends: restoring the terminal,
// the door's exit handler. Returns an id for RemoveExitAction.
int AddExitAction(std::function<void()> action);
void RemoveExitAction(int id);

// Runs and forgets every registered exit action, newest first.
void RunExitActions();

// What tests see instead of the process ending. Deliberately not a
// std::exception, so that no error handler of the program swallows it.
struct TProgramEnded {
  int Code;
};

// Replaces the final step of EndProgram (after the exit actions ran).
// An empty function restores the real process exit.
void SetProgramEndHandler(std::function<void(int code)> handler);

// For tests: EndProgram throws TProgramEnded instead of exiting.
void ThrowOnProgramEnd();
