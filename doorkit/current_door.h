// The features' old path to the caller, kept while they move to the call's
// terminal (TCall::Term): the door the program made current, reached without
// being handed in, under the kit's old global names. It goes once no feature
// uses it; nothing new may. The old names of the door's records are macros,
// so a file that includes this header cannot name those members of a door
// itself (the kit and the program include the kit's headers they use, not
// door.h).
#pragma once
#include <cstdint>
#include <string>

#include "doorkit/door_session.h"

// The current door; asking for it with none set is a fault of the program.
TDoor& CurrentDoor();

// Makes a door the current one for as long as it lives, then puts back the
// one that was current before.
class TCurrentDoor {
 public:
  explicit TCurrentDoor(TDoor& ADoor);
  ~TCurrentDoor();
  TCurrentDoor(const TCurrentDoor&) = delete;
  TCurrentDoor& operator=(const TCurrentDoor&) = delete;

 private:
  TDoor* FPrevious;
};

#define DoorDropInfo (CurrentDoor().DoorDropInfo)
#define DoorSession (CurrentDoor().DoorSession)
#define DoorLastKey (CurrentDoor().DoorLastKey)
#define StdIO (CurrentDoor().StdIO)

// The kit's calls on the current door.
void DoorWrite(const std::string& AText);
void DoorWriteLn(const std::string& AText = std::string());
void DoorClrScr();
void DoorDisplayFile(const std::string& AFileName);
void DoorFlush();
void DoorTextAttr(uint8_t AAttr);
bool DoorCarrier();
char DoorReadKey();
std::string DoorInput(const std::string& ADefaultText, const std::string& AAllowedCharacters,
                      char APasswordCharacter, uint8_t AVisibleLength, uint8_t AMaxLength,
                      uint8_t AAttr);

// Tests of the features: the current door's transport (nullptr: the
// console) and where its local console writes (nullptr: standard output).
void SetDoorTransport(TDoorTransport* ATransport);
void SetLocalConsoleCapture(std::string* ACapture);
