// Files that wait for their owner's next login (the combat feed, the
// mailbox): shown once, then taken out without losing what arrived meanwhile.
#pragma once
#include <functional>
#include <string>

#include "doorkit/caller_terminal.h"

// Shows the file at APath, if there is one, under AHeading, AShowText
// displaying its text. Afterwards exactly what was shown is taken out of the
// file, unless the caller has gone; lines appended meanwhile stay for the
// next login. Writers append under the lock of the file's directory, which
// is held here while the file is read and while it is cut. True when there
// was a file.
bool ShowPendingFile(TTerminal& ATerm, const std::string& APath, const std::string& AHeading,
                     const std::function<void(const std::string&)>& AShowText);
