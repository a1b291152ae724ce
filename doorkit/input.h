// The line editor. Reading single keys and the periodic checks are in
// keyboard.h, which this header brings in.
#pragma once
#include <cstdint>
#include <string>

#include "doorkit/keyboard.h"

extern const std::string kDoorInputCharsAll;
extern const std::string kDoorInputCharsAlpha;
extern const std::string kDoorInputCharsNumeric;
extern const std::string kDoorInputCharsFilename;

std::string DoorInput(TDoor& ADoor, const std::string& ADefaultText,
                      const std::string& AAllowedCharacters, char APasswordCharacter,
                      uint8_t AVisibleLength, uint8_t AMaxLength, uint8_t AAttr);
