// The four drop-file readers. Each fills the door's drop info from the file;
// a file that cannot be read (missing, a directory, no permission) changes
// nothing.
#pragma once
#include <string>

#include "doorkit/door_session.h"

void ReadDoor32Sys(TDoorDropInfo& AInfo, const std::string& AFileName);
void ReadDoorSys(TDoorDropInfo& AInfo, const std::string& AFileName);
void ReadDorinfoDef(TDoorDropInfo& AInfo, const std::string& AFileName);
void ReadInfoFile(TDoorDropInfo& AInfo, const std::string& AFileName);

// The drop file's text, read as a file of that kind would be.
enum class TDropFileKind { Door32Sys, DoorSys, DorinfoDef, InfoFile };
void ApplyDropFileText(TDoorDropInfo& AInfo, TDropFileKind AKind, const std::string& AText);

// Picks the reader by the file's name, without regard to case: "DOOR32.SYS",
// then "DOOR.SYS", then "DORINFO", then "INFO.". False when none matches or
// the file cannot be read.
bool ReadDropFile(TDoorDropInfo& AInfo, const std::string& AFileName);

// Why ReadDropFile would fail, in one line naming the path: "no such file",
// "a directory, not a file", "not a drop file name" with the accepted
// names, or "cannot be read" with the system's reason. Empty when the file
// can be read as a drop file.
std::string DropFileProblem(const std::string& AFileName);
