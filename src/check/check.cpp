// The check's driver: the configuration first (without one nothing else can
// be checked), then the directories, the screens, the shared files and the
// league's boxes.
#include <cstdlib>

#include "check/league_check.h"
#include "check/web_check.h"
#include "check/report.h"
#include "check/setup_check.h"
#include "drivers.h"
#include "platform/file_info.h"
#include "platform/plain_output.h"
#include "rules/config.h"
#include "rules/names.h"
#include "rules/session.h"

namespace {

constexpr int kCheckOk = 0;
constexpr int kCheckFailed = 1;
constexpr int kCheckNoConfiguration = 2;

bool LoadConfiguration(TCheckReport& AReport) {
  try {
    Session.LoadConfiguration();
  } catch (const EVrkConfigError& e) {
    AReport.Fail(std::string("configuration: ") + e.what());
    return false;
  }
  const char* env = std::getenv(kConfigEnvVar);
  const std::string from = env && *env ? std::string(" (from ") + kConfigEnvVar + ")" : "";
  AReport.Ok("configuration: " + AbsolutePath(Session.ConfigPath()) + from);
  return true;
}

}  // namespace

int RunCheck() {
  TCheckReport report;
  CheckRunningUser(report);
  if (!LoadConfiguration(report)) {
    PlainWriteLn(report.Summary());
    return kCheckNoConfiguration;
  }
  CheckDirectories(report);
  CheckScreens(report);
  CheckSharedFiles(report);
  CheckLeague(report);
  CheckWebDirectory(report);
  PlainWriteLn(report.Summary());
  return report.Errors() > 0 ? kCheckFailed : kCheckOk;
}
