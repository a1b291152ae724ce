/*
 * Turns a BBS drop file into the door's drop info. A file is loaded as lines numbered from 1, and
 * one apply function per format copies chosen lines into fields, with a default wherever a number
 * does not parse. The format is picked by the file's upper-cased path, by an explicit kind in
 * ApplyDropFileText, or by calling one of the four readers. DropFileProblem repeats ReadDropFile's
 * checks in order to name the first one that fails.
 */
#include "doorkit/dropfiles.h"

#include <cerrno>
#include <climits>
#include <optional>
#include <vector>

#include "doorkit/door_session.h"
#include "doorkit/stringutils.h"
#include "platform/file_info.h"
#include "platform/files.h"

namespace {

// The lines of a drop file, numbered from 1; lines past the end read as empty.
class TDropLines {
 public:
  explicit TDropLines(std::vector<std::string> lines) : FLines(std::move(lines)) {}

  const std::string& operator[](size_t ANumber) const {
    static const std::string empty;
    return ANumber >= 1 && ANumber <= FLines.size() ? FLines[ANumber - 1] : empty;
  }

 private:
  std::vector<std::string> FLines;
};

// Nothing when the file cannot be read (missing, a directory, no permission).
std::optional<TDropLines> LoadDropLines(const std::string& AFileName) {
  // A missing file is refused before any read; a read that throws EFileError also gives nothing.
  if (!FileExists(AFileName)) return std::nullopt;
  try {
    return TDropLines(SplitLines(ReadFileBytes(AFileName)));
  } catch (const EFileError&) {
    return std::nullopt;
  }
}

int32_t NumberOr(const std::string& ALine, int32_t ADefault) {
  int32_t value;
  // Anything TryStrToInt32 rejects gives the default.
  return TryStrToInt32(ALine, value) ? value : ADefault;
}

// Minutes to seconds, held within 32 bits instead of wrapping.
int32_t MinutesToSeconds(int32_t AMinutes) {
  // The product is formed in 64 bits: 40000000 minutes is 2400000000 seconds, past INT32_MAX, so
  // INT32_MAX is returned.
  int64_t seconds = static_cast<int64_t>(AMinutes) * 60;
  if (seconds > INT32_MAX) return INT32_MAX;
  if (seconds < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(seconds);
}

// A connection kind is one byte; a number outside it is no kind at all.
uint8_t ComTypeOr(const std::string& ALine, uint8_t ADefault) {
  int32_t value = NumberOr(ALine, ADefault);
  // For example 300 parses but does not fit a byte, so the default is used, just as for text that
  // does not parse.
  return value >= 0 && value <= UINT8_MAX ? static_cast<uint8_t>(value) : ADefault;
}

bool LineIs(const std::string& ALine, const char* AKeyword) {
  return UpperCase(ALine) == AKeyword;
}

// A port name such as "COM12" (APortText is what follows "COM"): a positive
// number makes the connection serial, anything else leaves the kind alone.
void SetPort(TDoorDropInfo& d, const std::string& APortText) {
  d.ComNum = NumberOr(APortText, 0);
  // ComNum is set even when the text gives 0 or a negative number; then only the kind is left as
  // it was.
  if (d.ComNum > 0) d.ComType = 1;
}

void ApplyDoor32Sys(TDoorDropInfo& d, const TDropLines& ALines) {
  d.ComType = ComTypeOr(ALines[1], 0);
  d.ComNum = NumberOr(ALines[2], -1);
  d.Baud = NumberOr(ALines[3], 38400);
  d.RecPos = NumberOr(ALines[5], 1);
  d.RealName = ALines[6];
  d.Alias = ALines[7];
  d.Access = NumberOr(ALines[8], 0);
  d.MaxSeconds = MinutesToSeconds(NumberOr(ALines[9], 0));
  // Only an explicit 0 means plain text; a missing or unparsable line gives 1 and so ANSI.
  d.Emulation = NumberOr(ALines[10], 1) == 0 ? etASCII : etANSI;
  d.Node = NumberOr(ALines[11], 0);
}

void ApplyDoorSys(TDoorDropInfo& d, const TDropLines& ALines) {
  // "COM1:": the characters from the fourth up to the colon.
  const std::string& port = ALines[1];
  // A port without the colon, "COM1", has size 4 and yields the empty string, so ComNum becomes 0
  // and the kind is unchanged.
  SetPort(d, port.size() >= 4 ? port.substr(3, port.size() - 4) : std::string());
  d.Node = NumberOr(ALines[4], 0);
  d.Baud = NumberOr(ALines[5], 38400);
  d.RealName = ALines[10];
  d.Access = NumberOr(ALines[15], 0);
  // Taken as seconds, unlike the minute counts of the other formats.
  d.MaxSeconds = NumberOr(ALines[18], 0);
  d.Emulation = LineIs(ALines[20], "GR") ? etANSI : etASCII;
  d.RecPos = NumberOr(ALines[26], 1);
  d.Alias = ALines[36];
}

void ApplyDorinfoDef(TDoorDropInfo& d, const TDropLines& ALines) {
  const std::string& port = ALines[4];
  // Here the port has no colon: "COM2" gives "2", while "COM" or shorter gives ComNum 0.
  SetPort(d, port.size() > 3 ? port.substr(3) : std::string());
  // "2400 BAUD,N,8,1": the number before the first space; no space, no number.
  const std::string& speed = ALines[5];
  auto space = speed.find(' ');
  d.Baud = NumberOr(space == std::string::npos ? std::string() : speed.substr(0, space), 38400);
  d.Alias = ALines[7];
  d.RealName = ALines[8].empty() ? d.Alias : d.Alias + " " + ALines[8];
  d.Emulation = NumberOr(ALines[10], 1) == 1 ? etANSI : etASCII;
  d.Access = NumberOr(ALines[11], 0);
  d.MaxSeconds = MinutesToSeconds(NumberOr(ALines[12], 0));
}

uint8_t InfoComType(const std::string& ALine) {
  if (LineIs(ALine, "LOCAL")) return 0;
  if (LineIs(ALine, "TELNET")) return 2;
  if (LineIs(ALine, "WC5")) return 3;
  // Any other word counts as serial.
  return 1;
}

void ApplyInfoFile(TDoorDropInfo& d, const TDropLines& ALines) {
  d.RecPos = NumberOr(ALines[1], 0);
  d.Emulation = NumberOr(ALines[2], 3) == 3 ? etANSI : etASCII;
  d.Fairy = LineIs(ALines[4], "FAIRY YES");
  d.MaxSeconds = MinutesToSeconds(NumberOr(ALines[5], 0));
  d.Alias = ALines[6];
  d.RealName = ALines[7];
  if (!ALines[8].empty()) d.RealName += " " + ALines[8];
  d.ComNum = NumberOr(ALines[9], 0);
  d.Baud = NumberOr(ALines[10], 38400);
  d.ComType = InfoComType(ALines[12]);
  d.Clean = LineIs(ALines[14], "CLEAN MODE ON");
}

using TDropApply = void (*)(TDoorDropInfo&, const TDropLines&);

bool ReadWith(TDoorDropInfo& AInfo, const std::string& AFileName, TDropApply AApply) {
  auto lines = LoadDropLines(AFileName);
  if (!lines) return false;
  AApply(AInfo, *lines);
  return true;
}

// The reader a file's name chooses, without regard to case: "DOOR32.SYS",
// then "DOOR.SYS", then "DORINFO", then "INFO." anywhere in the path.
// Nothing when no name matches.
TDropApply ReaderForName(const std::string& AFileName) {
  static const struct {
    const char* Name;
    TDropApply Apply;
  } kinds[] = {
      {"DOOR32.SYS", ApplyDoor32Sys},
      {"DOOR.SYS", ApplyDoorSys},
      {"DORINFO", ApplyDorinfoDef},
      {"INFO.", ApplyInfoFile},
  };
  const std::string name = UpperCase(AFileName);
  for (const auto& kind : kinds) {
    // The first match wins, searched over the whole upper-cased path: "/bbs/dorinfo/door.sys"
    // matches DOOR.SYS before DORINFO is tried.
    if (name.find(kind.Name) != std::string::npos) return kind.Apply;
  }
  return nullptr;
}

}  // namespace

void ReadDoor32Sys(TDoorDropInfo& AInfo, const std::string& AFileName) {
  // ReadWith's result is dropped, so an unreadable file leaves AInfo as it was.
  ReadWith(AInfo, AFileName, ApplyDoor32Sys);
}
void ReadDoorSys(TDoorDropInfo& AInfo, const std::string& AFileName) {
  ReadWith(AInfo, AFileName, ApplyDoorSys);
}
void ReadDorinfoDef(TDoorDropInfo& AInfo, const std::string& AFileName) {
  ReadWith(AInfo, AFileName, ApplyDorinfoDef);
}
void ReadInfoFile(TDoorDropInfo& AInfo, const std::string& AFileName) {
  ReadWith(AInfo, AFileName, ApplyInfoFile);
}

void ApplyDropFileText(TDoorDropInfo& AInfo, TDropFileKind AKind, const std::string& AText) {
  // Indexed by the enum's value, so this order must follow TDropFileKind's declaration order.
  static const TDropApply kApply[] = {ApplyDoor32Sys, ApplyDoorSys, ApplyDorinfoDef, ApplyInfoFile};
  kApply[static_cast<int>(AKind)](AInfo, TDropLines(SplitLines(AText)));
}

bool ReadDropFile(TDoorDropInfo& AInfo, const std::string& AFileName) {
  const TDropApply apply = ReaderForName(AFileName);
  // With no reader for the name, the file is never opened.
  return apply && ReadWith(AInfo, AFileName, apply);
}

std::string DropFileProblem(const std::string& AFileName) {
  const std::optional<TFileInfo> info = InfoOf(AFileName);
  if (!info) {
    // errno is copied straight after InfoOf, before building the message can change it.
    const int err = errno;
    if (err == ENOENT || err == ENOTDIR) return "no such file: " + AFileName;
    return "cannot be read: " + AFileName + " (" + SystemErrorText(err) + ")";
  }
  if (info->Kind == TFileKind::Directory) return "a directory, not a file: " + AFileName;
  if (info->Kind != TFileKind::Regular) return "not a regular file: " + AFileName;
  if (!ReaderForName(AFileName)) {
    return "not a drop file name: " + AFileName +
           " (accepted: DOOR32.SYS, DOOR.SYS, DORINFO*.DEF, INFO.*)";
  }
  try {
    // Reading the whole file here is what surfaces a permission or read failure, with its reason.
    ReadFileBytes(AFileName);
  } catch (const EFileError& e) {
    return "cannot be read: " + AFileName + " (" + e.Reason() + ")";
  }
  return std::string();
}
