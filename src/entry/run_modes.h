// The run modes: start the session, dispatch, report a fatal error.
#pragma once
#include <string>

// Everything the entry point does between start and end. Never throws.
void RunProgram();

// Runs the driver of the session's run mode.
void DispatchRunMode();

// Reports an error that ended the run and waits for a key.
void ReportFatalError(const std::string& AMessage);
