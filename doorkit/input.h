// The line editor. Reading single keys and the periodic checks are in
// keyboard.h, which this header brings in.
#pragma once
#include <cstdint>
#include <string>

#include "doorkit/caller_terminal.h"  // the line editor's character sets
#include "doorkit/keyboard.h"

std::string DoorInput(TDoor& ADoor, const std::string& ADefaultText,
                      const std::string& AAllowedCharacters, char APasswordCharacter,
                      uint8_t AVisibleLength, uint8_t AMaxLength, uint8_t AAttr);
