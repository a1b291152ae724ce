// The four drop-file readers. A drop file's text gives the same caller as
// the file read from disk, and no field read from a line holds a line break.
#include <string>

#include "doorkit/dropfiles.h"
#include "fuzz_support.h"
#include "platform/files.h"

namespace {

// Each drop-file kind with the file name it is written under; the first input byte chooses one.
const struct {
  TDropFileKind Kind;
  const char* FileName;
} kKinds[] = {{TDropFileKind::Door32Sys, "door32.sys"},
              {TDropFileKind::DoorSys, "DOOR.SYS"},
              {TDropFileKind::DorinfoDef, "DORINFO1.DEF"},
              {TDropFileKind::InfoFile, "INFO.1"}};

// The fields compared between the two readings, joined with '|'.
std::string Describe(const TDoorDropInfo& d) {
  return std::to_string(d.Access) + '|' + d.Alias + '|' + std::to_string(d.Baud) + '|' +
         std::to_string(d.Clean) + '|' + std::to_string(d.ComNum) + '|' +
         std::to_string(d.ComType) + '|' + std::to_string(d.Emulation) + '|' +
         std::to_string(d.Fairy) + '|' + std::to_string(d.MaxSeconds) + '|' +
         std::to_string(d.Node) + '|' + d.RealName + '|' + std::to_string(d.RecPos);
}

bool OneLine(const std::string& s) {
  return s.find('\r') == std::string::npos && s.find('\n') == std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // An empty input has no byte to choose the kind.
  if (size == 0) return 0;
  // Byte 6 gives 6 % 4 = 2, DorinfoDef; the remaining bytes are the file's text.
  const auto& kind = kKinds[data[0] % 4];
  const std::string text = AsText(data + 1, size - 1);

  TDoorDropInfo fromText;
  ApplyDropFileText(fromText, kind.Kind, text);
  FUZZ_CHECK(OneLine(fromText.Alias) && OneLine(fromText.RealName));

  TDoorDropInfo fromFile;
  const std::string path = FuzzDir() + kind.FileName;
  // ReadDropFile gets only the path, so from the kind's file name it must reach the same fields as
  // the text reader.
  WriteFileAtomic(path, text);
  FUZZ_CHECK(ReadDropFile(fromFile, path));
  FUZZ_CHECK(Describe(fromFile) == Describe(fromText));
  return 0;
}
