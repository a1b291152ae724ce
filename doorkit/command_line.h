// The command line the door was started with and what it asks of the kit.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The file name part of argument 0 of a command line ("varkand" when there
// is none).
std::string DoorProgramFileName(const std::vector<std::string>& AArgs);

// What the command line asks of the kit. A switch is an argument of at least
// two characters starting with "-" or "/": its second character, upper-cased,
// is the letter and the rest its value.
struct TDoorSwitches {
  std::string DropFile;
  bool ForceStdIO = false;
  bool Local = true;
  // "-?", "/?", "-h" or "--help" was given.
  bool Help = false;
  int32_t Node = 0;
  int32_t Socket = -99;  // -1: an S value that is not a number
  // Switches the kit does not know, in order, for the handlers' OnCLP.
  std::vector<std::pair<char, std::string>> Others;
};

// Reads the switches of a command line (argument 0 is skipped). Touches no
// state and calls no hook, whatever the arguments.
TDoorSwitches ParseSwitches(const std::vector<std::string>& AArgs);
// The switches give no way to reach a caller: start-up would show the usage screen.
bool SwitchesGiveUsage(const TDoorSwitches& ASwitches);
// The switches name the connection (-N with -S) but no drop file says who
// the caller is.
bool SwitchesNameNoCaller(const TDoorSwitches& ASwitches);
// The usage screen's lines for the program named in argument 0.
std::vector<std::string> DoorUsageLines(const std::vector<std::string>& AArgs);
