/*
 * Turns Ctrl-Y markup into pipe colour codes. RenderCtrlY copies ordinary bytes and passes each
 * three-byte command (Ctrl-Y, letter, parameter) to RenderCommand, which chooses its output by the
 * lower-cased letter. The c command gets its attribute from LookupColor. DisplayCtrlYFile reads
 * the whole file, cuts trailing Ctrl-Z bytes, and renders it in one write.
 */
#include "ui/render.h"

#include "platform/files.h"
#include "platform/text.h"

const char* const kDefaultColor = "07";

namespace {

// LookupColor compares these keys against a lower-cased key, and the first match wins; two keys
// may share one attribute.
constexpr TPaletteEntry kPalette[16] = {
    {'0', "00"}, {'1', "0F"}, {'2', "0C"}, {'3', "0A"}, {'4', "09"}, {'5', "0E"},
    {'6', "0D"}, {'7', "07"}, {'8', "08"}, {'9', "04"}, {'a', "0B"}, {'b', "02"},
    {'c', "03"}, {'d', "05"}, {'e', "06"}, {'f', "0F"},
};

// Line breaks for the "n" command: a digit gives that many, anything else one.
std::string LineBreaks(char AParam) {
  // Only the one parameter byte is read, so there are at most nine breaks: '0' gives none and 'x'
  // gives one.
  int count = (AParam >= '0' && AParam <= '9') ? AParam - '0' : 1;
  std::string out;
  for (int i = 0; i < count; ++i) out += "\r\n";
  return out;
}

std::string RenderCommand(char ALetter, char AParam) {
  switch (ALetter) {
    case 'b':
      return "\a";
    case 'c':
      return "|" + LookupColor(AParam);
    case 'f':
      return "\x1b[2J\x1b[H";
    case 'n':
      return LineBreaks(AParam);
    case 'o':
      return AParam == '1' ? "|70" : "|07";
    default:
      // An unknown letter prints nothing, and its parameter byte is consumed with it.
      return std::string();
  }
}

}  // namespace

std::string LookupColor(char AKey) {
  char key = LowerCaseChar(AKey);
  for (const auto& entry : kPalette) {
    if (entry.Key == key) return entry.Attr;
  }
  return kDefaultColor;
}

std::string RenderCtrlY(const std::string& AData) {
  std::string out;
  out.reserve(AData.size());
  size_t i = 0;
  while (i < AData.size()) {
    char ch = AData[i];
    if (ch != kCtrlY) {
      out.push_back(ch);
      ++i;
      continue;
    }
    // A command needs two bytes after Ctrl-Y. With five bytes and Ctrl-Y at index 3, 3+2=5 reaches
    // the end, so the loop stops there.
    if (i + 2 >= AData.size()) break;  // a truncated command at the end is dropped
    // Only the letter is lower-cased here; LookupColor lowers a colour key itself.
    out += RenderCommand(LowerCaseChar(AData[i + 1]), AData[i + 2]);
    i += 3;
  }
  return out;
}

void DisplayCtrlYFile(TTerminal& ATerm, const std::string& APath) {
  if (!FileExists(APath)) return;
  std::string data = ReadFileBytes(APath);
  while (!data.empty() && data.back() == kCtrlZ) data.pop_back();
  ATerm.Write(RenderCtrlY(data));
}
