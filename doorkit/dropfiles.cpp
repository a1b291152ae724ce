#include "doorkit/dropfiles.h"

// Placeholder until the readers land.
void ReadDoor32Sys(const std::string&) {}
void ReadDoorSys(const std::string&) {}
void ReadDorinfoDef(const std::string&) {}
void ReadInfoFile(const std::string&) {}
bool ReadDropFile(const std::string&) { return false; }
