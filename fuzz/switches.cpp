// The door's command line: arguments separated by NUL bytes in the input.
// Reading the switches touches nothing, so it can be checked as a function:
// arguments that are no switch change nothing, every switch the kit does not
// know is handed on in order, and start-up never both shows the usage screen
// and tells a caller that no name was passed.
#include <string>
#include <vector>

#include "doorkit/command_line.h"
#include "fuzz_support.h"
#include "platform/text.h"

namespace {

std::vector<std::string> Arguments(const std::string& AText) {
  std::vector<std::string> args{"varkand"};
  size_t start = 0;
  for (;;) {
    const size_t end = AText.find('\0', start);
    args.push_back(AText.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return args;
    start = end + 1;
  }
}

bool IsSwitch(const std::string& AArg) {
  return AArg.size() >= 2 && (AArg[0] == '-' || AArg[0] == '/');
}

bool Same(const TDoorSwitches& A, const TDoorSwitches& B) {
  return A.DropFile == B.DropFile && A.ForceStdIO == B.ForceStdIO && A.Local == B.Local &&
         A.Help == B.Help && A.Node == B.Node && A.Socket == B.Socket && A.Others == B.Others;
}

// The switches the kit reads itself, by their letter after upper-casing.
bool KnownToTheKit(const std::string& AArg) {
  const char letter = UpperCaseChar(AArg[1]);
  const std::string value = AArg.substr(2);
  if ((letter == 'H' && value.empty()) || (letter == '-' && LowerCase(value) == "help")) return true;
  return std::string("?DNSX").find(letter) != std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<std::string> args = Arguments(AsText(data, size));
  const TDoorSwitches sw = ParseSwitches(args);

  std::vector<std::string> switchesOnly{"varkand"};
  size_t unknown = 0;
  for (size_t i = 1; i < args.size(); ++i) {
    if (!IsSwitch(args[i])) continue;
    switchesOnly.push_back(args[i]);
    if (!KnownToTheKit(args[i])) ++unknown;
  }
  FUZZ_CHECK(Same(sw, ParseSwitches(switchesOnly)));
  FUZZ_CHECK(sw.Others.size() == unknown);
  FUZZ_CHECK(!(SwitchesGiveUsage(sw) && SwitchesNameNoCaller(sw)));
  if (sw.Local) FUZZ_CHECK(!SwitchesGiveUsage(sw) && !SwitchesNameNoCaller(sw));
  if (sw.Help) FUZZ_CHECK(!sw.Local);
  return 0;
}
