/*
 * Recognises and deletes the temporary files that interrupted writes leave behind.
 * IsLeftoverTempName matches a name by its shape through EndsInTempSuffix. RemoveLeftoverTempFiles
 * lists a directory and deletes each matching name unless AKeep spares it, it is not a regular
 * file, or it changed within the last hour. Each deletion is logged, and a failed one is counted
 * without stopping the loop.
 */
#include "maint/leftovers.h"

#include <vector>

#include "maint/maint_log.h"
#include "platform/file_info.h"
#include "platform/files.h"
#include "rules/names.h"

namespace {

constexpr int64_t LEFTOVER_AGE_SECONDS = 3600;

bool AllDigits(const std::string& AText) {
  if (AText.empty()) return false;
  for (char c : AText) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// AName ends in AMarker, digits, "-", digits, with a stem of at least
// AMinStem characters before the marker.
bool EndsInTempSuffix(const std::string& AName, const std::string& AMarker, size_t AMinStem) {
  // Example: in ".ROSTER.tmp123-4", the digits "4" follow the last dash, ".tmp" sits at index 7
  // (at least 2), and "123" lies between the marker and the dash.
  const size_t dash = AName.rfind('-');
  if (dash == std::string::npos || !AllDigits(AName.substr(dash + 1))) return false;
  const size_t marker = AName.rfind(AMarker, dash);
  if (marker == std::string::npos || marker < AMinStem) return false;
  return AllDigits(AName.substr(marker + AMarker.size(), dash - marker - AMarker.size()));
}

}  // namespace

bool IsLeftoverTempName(const std::string& AName) {
  if (AName.size() > 1 && AName[0] == '.' && EndsInTempSuffix(AName, ".tmp", 2)) return true;
  return EndsInTempSuffix(AName, ".new", 1);
}

void RemoveLeftoverTempFiles(const std::string& ADirectory, int64_t ANow,
                             const std::function<bool(const std::string&)>& AKeep) {
  std::vector<std::string> names;
  if (!ListNames(ADirectory, names)) return;
  for (const std::string& name : names) {
    if (!IsLeftoverTempName(name) || (AKeep && AKeep(name))) continue;
    const std::string path = JoinPath(ADirectory, name);
    const std::optional<TFileInfo> info = LinkInfoOf(path);
    // A link or directory with such a name is left alone, because its own entry is examined and
    // not its target.
    if (!info || info->Kind != TFileKind::Regular) continue;
    if (ANow - info->Modified <= LEFTOVER_AGE_SECONDS) continue;
    try {
      DeleteFile(path);
      MaintLog("|07  - removed leftover temporary file " + ShownName(path) + "|07");
    } catch (const EFileError& e) {
      MaintLogError("|08  [could not remove " + ShownName(path) + ": " + e.Reason() + "]|07");
    }
  }
}
