/*
 * Checks the lines LogCallStart and LogCallEnd add to data/Vrk.Log, each naming the node, the
 * event and the alias. It also checks that the call-end handlers log how a call ended before they
 * end the program.
 */
#include "game/call_log.h"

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
    Door().DoorDropInfo.Node = 2;
    Door().DoorDropInfo.Alias = "Ann Lee";
  }
  // Returns an empty string when no log exists, so a test that expects nothing logged compares
  // against "" instead of failing on a missing file.
  std::string Log() {
    return FileExists(Path("data/Vrk.Log")) ? ReadFileBytes(Path("data/Vrk.Log")) : "";
  }
};

TEST_F(CallLogTest, OneStartAndOneEndLinePerCall) {
  LogCallStart(Door());
  LogCallEnd(Door(), kCallEndIdle);
  LogCallEnd(Door(), kCallEndQuit);  // the call has ended already
  // Escape and line-break bytes in the alias come out as "?" in the expected lines, so each entry
  // stays on one line.
  Door().DoorDropInfo.Alias = "Evil\x1b[2J\r\nGuy";
  LogCallStart(Door());
  LogCallEnd(Door(), kCallEndError);
  EXPECT_EQ(
      "2026-03-14 15:09:26 node 2 start Ann Lee\r\n"
      "2026-03-14 15:09:26 node 2 end idle Ann Lee\r\n"
      "2026-03-14 15:09:26 node 2 start Evil?[2J??Guy\r\n"
      "2026-03-14 15:09:26 node 2 end error Evil?[2J??Guy\r\n",
      Log());
}

// The call's handlers log how the call ended, then end it as the kit's
// defaults do.
TEST_F(CallLogTest, HandlersLogTheEndThenEndTheProgram) {
  std::string local;
  Door().Local.CaptureInto(&local);
  TCallEndHandlers handlers;
  struct {
    void (TCallEndHandlers::*handler)(TDoor&);
    std::string how;
  } cases[] = {{&TCallEndHandlers::OnHangup, "hang-up"},
               {&TCallEndHandlers::OnTimeOut, "idle"},
               {&TCallEndHandlers::OnTimeUp, "time-up"}};
  for (const auto& c : cases) {
    // Deleting the log each round keeps one case's end line from matching the next case's search.
    DeleteFile(Path("data/Vrk.Log"));
    LogCallStart(Door());
    // Each handler must throw TProgramEnded, and by then the log must hold its end line with the
    // matching word.
    EXPECT_THROW((handlers.*c.handler)(Door()), TProgramEnded) << c.how;
    EXPECT_NE(std::string::npos, Log().find("node 2 end " + c.how + " Ann Lee\r\n")) << c.how;
  }
  EXPECT_NE(std::string::npos, local.find("Caller Dropped Carrier."));
}

}  // namespace
