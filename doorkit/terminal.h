// The caller's terminal as the kit drives it: bytes out as they are, the
// line they leave on the screen, colour and cursor control, flushing, and
// whether the connection holds. Keys come in through keyboard.h.
#pragma once
#include <cstdint>
#include <string>

#include "doorkit/door_session.h"

// The caller's terminal takes ANSI colour and cursor sequences: true unless
// the drop file declared a plain-text terminal. This is the one place that
// decides; for a plain-text caller every escape sequence is taken out of the
// output on its way out, a cleared screen becomes a blank line, and colour
// and cursor calls send nothing.
bool DoorCallerHasAnsi(const TDoor& ADoor);

// Sends bytes as they are, with no colour codes translated (escape
// sequences taken out for a plain-text caller). Output may be held back and
// sent in one piece: it is sent before every wait for a key, every pause,
// and when the connection is closed.
void DoorWriteRaw(TDoor& ADoor, const std::string& ABytes);
// What was sent since the last line break or clear screen, ANSI sequences
// included: what the caller's current line shows, so it can be drawn again.
std::string DoorLineSoFar(const TDoor& ADoor);
// Sends whatever output is held back.
void DoorFlush(TDoor& ADoor);
// Sends what is held back, then waits; nothing is read meanwhile.
void DoorDelay(TDoor& ADoor, int64_t AMs);

// Colour and cursor control; each also sets the tracked text attribute
// where it changes the colour.
void DoorClrScr(TDoor& ADoor);
void DoorTextAttr(TDoor& ADoor, uint8_t AAttr);
void DoorTextBackground(TDoor& ADoor, uint8_t AColour);
void DoorTextColourAndBlink(TDoor& ADoor, uint8_t AColour, bool ABlink);
void DoorCursorDown(TDoor& ADoor, uint8_t ACount);
void DoorCursorLeft(TDoor& ADoor, uint8_t ACount);

// The caller is still connected (always so in console mode).
bool DoorCarrier(TDoor& ADoor);
