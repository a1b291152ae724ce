/*
 * Shared pieces of the honour-roll boards: their file names and paths, an atomic whole-file write
 * that logs its failures, and a two-wide place column.
 */
#include "maint/boards.h"

#include "maint/maint_log.h"
#include "platform/files.h"
#include "rules/board_text.h"
#include "rules/names.h"

std::string BoardName(int ABoard) {
  return kTopTenFilePrefix + std::to_string(ABoard);
}

std::string BoardPath(const std::string& ALogsDir, int ABoard) {
  return JoinPath(ALogsDir, BoardName(ABoard));
}

bool WriteBoard(const std::string& APath, const std::vector<std::string>& ALines) {
  try {
    WriteFileAtomic(APath, BoardFileText(ALines));
    return true;
  } catch (const EFileError& e) {
    MaintLogError("|0C" + std::string(e.what()) + "|07");
    return false;
  }
}

std::string Place(int64_t APlace) {
  const std::string digits = std::to_string(APlace);
  // Place(7) gives " 7", Place(12) gives "12" and Place(123) gives "123".
  return digits.size() >= 2 ? digits : " " + digits;
}
