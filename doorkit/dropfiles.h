// The four drop-file readers. Each fills DoorDropInfo from the file.
#pragma once
#include <string>

void ReadDoor32Sys(const std::string& AFileName);
void ReadDoorSys(const std::string& AFileName);
void ReadDorinfoDef(const std::string& AFileName);
void ReadInfoFile(const std::string& AFileName);

// Picks the reader by the file's name, without regard to case: "DOOR32.SYS",
// then "DOOR.SYS", then "DORINFO", then "INFO.". False when none matches.
bool ReadDropFile(const std::string& AFileName);
