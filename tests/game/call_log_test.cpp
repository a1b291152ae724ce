#include "game/call_log.h"

#include "doorkit/crt.h"
#include "doorkit/door.h"
#include "platform/files.h"
#include "platform/program_end.h"
#include "rules/session.h"
#include "support/call_fixture.h"

namespace {

class CallLogTest : public CallTest {
 protected:
  void SetUp() override {
    CallTest::SetUp();
    Session.Config().AssignKey("PATH.2", Path("data"));
    DoorDropInfo.Node = 2;
    DoorDropInfo.Alias = "Ann Lee";
  }
  std::string Log() {
    return FileExists(Path("data/Vrk.Log")) ? ReadFileBytes(Path("data/Vrk.Log")) : "";
  }
};

TEST_F(CallLogTest, OneStartAndOneEndLinePerCall) {
  LogCallStart();
  LogCallEnd(kCallEndIdle);
  LogCallEnd(kCallEndQuit);  // the call has ended already
  DoorDropInfo.Alias = "Evil\x1b[2J\r\nGuy";
  LogCallStart();
  LogCallEnd(kCallEndError);
  EXPECT_EQ(
      "2026-03-14 15:09:26 node 2 start Ann Lee\r\n"
      "2026-03-14 15:09:26 node 2 end idle Ann Lee\r\n"
      "2026-03-14 15:09:26 node 2 start Evil?[2J??Guy\r\n"
      "2026-03-14 15:09:26 node 2 end error Evil?[2J??Guy\r\n",
      Log());
}

// The kit's hooks log how the call ended, then end it as the kit's defaults do.
TEST_F(CallLogTest, HooksLogTheEndThenEndTheProgram) {
  std::string local;
  SetLocalConsoleCapture(&local);
  InstallCallEndHooks();
  struct {
    TDoorProc hook;
    std::string how;
  } cases[] = {{DoorOnHangup, "hang-up"}, {DoorOnTimeOut, "idle"}, {DoorOnTimeUp, "time-up"}};
  for (const auto& c : cases) {
    DeleteFile(Path("data/Vrk.Log"));
    LogCallStart();
    EXPECT_THROW(c.hook(), TProgramEnded) << c.how;
    EXPECT_NE(std::string::npos, Log().find("node 2 end " + c.how + " Ann Lee\r\n")) << c.how;
  }
  SetLocalConsoleCapture(nullptr);
  EXPECT_NE(std::string::npos, local.find("Caller Dropped Carrier."));
}

}  // namespace
