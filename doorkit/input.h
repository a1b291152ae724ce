// Keys, the line editor and the periodic checks (carrier, idle and time limits).
#pragma once
#include <cstdint>
#include <string>

extern const std::string kDoorInputCharsAll;
extern const std::string kDoorInputCharsAlpha;
extern const std::string kDoorInputCharsNumeric;
extern const std::string kDoorInputCharsFilename;

bool DoorKeyPressed();
char DoorReadKey();
int32_t DoorSecondsIdle();
int32_t DoorSecondsLeft();
void DoorDoEvents();
std::string DoorInput(const std::string& ADefaultText, const std::string& AAllowedCharacters,
                      char APasswordCharacter, uint8_t AVisibleLength, uint8_t AMaxLength,
                      uint8_t AAttr);

// Forgets a byte held back while decoding an escape sequence (tests).
void DoorInputResetState();
