/*
 * Turns the door's arguments into a TDoorSwitches record, judges that record (usage screen, or -N
 * and -S without a drop file) and builds the usage screen under the program's file name; parsing
 * keeps no state.
 */
#include "doorkit/command_line.h"

#include "platform/text.h"

namespace {

// Yields the fallback whenever TryStrToInt32 rejects the text, so "-Sabc" gives Socket -1 and an
// unreadable -N value gives 0.
int32_t NumberOr(const std::string& text, int32_t fallback) {
  int32_t value = 0;
  return TryStrToInt32(text, value) ? value : fallback;
}

}  // namespace

std::string DoorProgramFileName(const std::vector<std::string>& AArgs) {
  if (AArgs.empty()) return "varkand";
  const std::string& path = AArgs[0];
  auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

TDoorSwitches ParseSwitches(const std::vector<std::string>& AArgs) {
  TDoorSwitches sw;
  for (size_t i = 1; i < AArgs.size(); ++i) {
    const std::string& arg = AArgs[i];
    if (arg.size() < 2 || (arg[0] != '-' && arg[0] != '/')) continue;
    char letter = UpperCaseChar(arg[1]);
    std::string value = arg.substr(2);
    // "-h" with nothing after it and "--help" in any letter case become '?'; "-hx" keeps the
    // letter H and lands in Others.
    if ((letter == 'H' && value.empty()) || (letter == '-' && LowerCase(value) == "help")) {
      letter = '?';
    }
    // A repeated letter overwrites the earlier value; -L has no case here, so it lands in Others
    // and leaves Local as it stood.
    switch (letter) {
      case '?':
        sw.Local = false;
        sw.Help = true;
        break;
      case 'D':
        sw.Local = false;
        sw.DropFile = value;
        break;
      case 'N':
        sw.Node = NumberOr(value, 0);
        break;
      case 'S':
        sw.Local = false;
        sw.Socket = NumberOr(value, -1);
        break;
      case 'X':
        sw.ForceStdIO = true;
        break;
      default:
        sw.Others.emplace_back(letter, value);
        break;
    }
  }
  return sw;
}

bool SwitchesGiveUsage(const TDoorSwitches& ASwitches) {
  const TDoorSwitches& sw = ASwitches;
  // Usage unless Node > 0 and -S was given: Socket -99 is its untouched default, while -1 is a
  // value that is not a number. "-N1 -S1000" passes; "-S5" alone or "-N0 -S5" gives usage.
  if (sw.Local || !sw.DropFile.empty()) return false;
  return !(sw.Node > 0 && (sw.Socket >= 0 || sw.Socket == -1));
}

bool SwitchesNameNoCaller(const TDoorSwitches& ASwitches) {
  return !ASwitches.Local && ASwitches.DropFile.empty() && !SwitchesGiveUsage(ASwitches);
}

std::vector<std::string> DoorUsageLines(const std::vector<std::string>& AArgs) {
  const std::string name = DoorProgramFileName(AArgs);
  return {
      "",
      " USAGE: " + name + " <PARAMETERS>",
      "",
      " Load settings from a dropfile (DOOR32.SYS, DOOR.SYS, DORINFO*.DEF or INFO.*)",
      "  -D         PATH\\FILENAME OF DROPFILE",
      " Example: " + name + " -DC:\\BBS\\NODE1\\DOOR32.SYS",
      "",
      " Pass settings on command-line",
      "  -N         NODE NUMBER",
      "  -S         SOCKET HANDLE",
      " Example: " + name + " -N1 -S1000",
      "",
      " Run in local mode",
      "  -L         LOCAL MODE",
      " Example: " + name + " -L",
      "",
      " Optional parameters",
      "  -X         DISABLE COMM ROUTINES (STDIO MODE)",
      "",
  };
}
