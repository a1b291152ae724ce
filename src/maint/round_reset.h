// The round reset: once a ruler has won the round ("Vrk.Over" in the data
// directory), the next run enters the winner into the hall of fame, deletes
// every realm and the round's shared files, and rewrites the emperor boards.
#pragma once
#include <string>

// The winner's name from "Vrk.Over", or "" when there is none.
std::string ReadOverWinner(const std::string& ALogsDir);

// True when a reset was done, false when the round is not over.
bool RoundReset(const std::string& APlayersDir, const std::string& ALogsDir,
                const std::string& AMessagesDir, const std::string& AMailDir);
