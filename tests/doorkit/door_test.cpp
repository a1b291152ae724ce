/*
 * Exercises door start-up from command-line switches and drop files, the switch parser, socket
 * mode over a real socket pair, the exit actions, and the independence of two door objects. Most
 * start-up tests run Start on a fresh door from the fixture. They then check the door's drop info,
 * the recording handlers, the text written to the local console and what went through the door's
 * own output. Start yields -1 when start-up returned and the exit code otherwise. PrepareDoor
 * installs reset recording handlers on every door, so NewDoor gives each case fresh login counts
 * and switches.
 */
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "doorkit/comm.h"
#include "doorkit/command_line.h"
#include "doorkit/door_startup.h"
#include "doorkit/hooks.h"
#include "doorkit/input.h"
#include "doorkit/output.h"
#include "doorkit/terminal.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/program_end.h"
#include "support/door_kit_fixture.h"
#include "support/file_text.h"

namespace {

// ANSI clear-screen followed by the cursor at row 1, column 1; a local login sends exactly this
// through the door's output, and the socket test expects it after the telnet offer.
const std::string kClrScr = "\x1b[2J\x1b[1;1f";

// Builds DOOR32.SYS text with CR LF line ends: kind and handle on the first two lines, then a
// fixed baud, BBS name, record 12, real name, alias, access 20, 45 minutes, emulation 1 and node
// 3. For example, Door32("2", "-5") read back gives ComType 2, ComNum -5 and Node 3, as the first
// table below expects.
std::string Door32(const std::string& kind, const std::string& handle) {
  return kind + "\r\n" + handle +
         "\r\n57600\r\nBBS\r\n12\r\nTest User\r\nTester\r\n20\r\n45\r\n1\r\n3\r\n";
}

// Counts the local logins (the person at the console is Ann) and keeps the
// switches start-up did not know.
class TRecordingHandlers final : public TDoorHandlers {
 public:
  // Each call adds one to Logins; the tables expect 1 only when neither a drop file nor a socket
  // switch was given. The name set here is what CombinedNames finds in both combined name fields.
  bool OnLocalLogin(TDoor& ADoor) override {
    ++Logins;
    ADoor.DoorDropInfo.RealName = "Ann";
    return true;
  }
  // Start-up passes the key upper-cased, so "-zfoo" arrives as 'Z' with "foo" and "/q" as 'Q' with
  // an empty value.
  void OnCLP(TDoor&, char AKey, const std::string& AValue) override {
    Switches.push_back({AKey, AValue});
  }

  int Logins = 0;
  std::vector<std::pair<char, std::string>> Switches;
};

class DoorStartupTest : public DoorKitTest {
 protected:
  void PrepareDoor(TDoor& ADoor) override {
    DoorKitTest::PrepareDoor(ADoor);
    // Reset on every new door so that one case's logins and switches never show in the next; the
    // door is given a pointer to this member.
    Handlers = TRecordingHandlers();
    ADoor.Handlers = &Handlers;
  }

  TRecordingHandlers Handlers;
};

TEST_F(DoorStartupTest, SwitchesSelectTheMode) {
  std::string door32 = WriteFile("node1/door32.sys", Door32("2", "-5"));
  std::string local32 = WriteFile("node2/DOOR32.SYS", Door32("0", "-1"));
  std::string stdio32 = WriteFile("node3/Door32.Sys", Door32("2", "-1"));
  std::string unknown = WriteFile("node4/drop.txt", Door32("2", "5"));
  const std::string notFound = "\r\n  Drop File Does Not Exist Or Is Not Supported:\r\n  ";
  const std::string accepted = " (accepted: DOOR32.SYS, DOOR.SYS, DORINFO*.DEF, INFO.*)";
  // One row per start-up. For example, "-N3 -Sabc" returns with node 3, ComType 2 and ComNum -1,
  // since "abc" is no number, while "-S7" alone shows the usage screen. The door32 file with
  // handle -5 fails unless "-x" keeps the door in stdio mode.
  struct {
    std::vector<std::string> args;
    int exit;  // -1: start-up returned
    bool stdio;
    int32_t node, comNum;
    int comType;
    int logins;
    std::string local;  // start of the local console text
  } cases[] = {
      {{}, -1, true, 0, 0, 0, 1, ""},
      {{"-N3", "/m", "word", "-"}, -1, true, 3, 0, 0, 1, ""},
      {{"-N3", "-Sabc"}, -1, true, 3, -1, 2, 0, ""},
      {{"-S7"}, 0, true, 0, 0, 0, 0, "\r\n USAGE: varkand <PARAMETERS>"},
      {{"-Nabc", "-S5"}, 0, true, 0, 0, 0, 0, "\r\n USAGE: "},
      {{"/?"}, 0, true, 0, 0, 0, 0, "\r\n USAGE: "},
      {{"-?"}, 0, true, 0, 0, 0, 0, "\r\n USAGE: "},
      {{"-D" + Path("none/door32.sys")},
       0,
       true,
       0,
       0,
       0,
       0,
       notFound + "no such file: " + Path("none/door32.sys") + "\r\n\r\n"},
      {{"-d" + unknown},
       0,
       true,
       0,
       0,
       0,
       0,
       notFound + "not a drop file name: " + unknown + accepted + "\r\n\r\n"},
      {{"-D" + door32}, 0, true, 3, -5, 2, 0, "\r\n  Invalid comm number: -5\r\n\r\n"},
      {{"-D" + door32, "-x"}, -1, true, 3, -5, 2, 0, ""},
      {{"-L", "-D" + local32}, -1, true, 3, -1, 0, 0, ""},
      {{"-D" + stdio32}, -1, true, 3, -1, 2, 0, ""},
      {{"-N3", "-S999"},
       0,
       false,
       3,
       999,
       2,
       0,
       "\r\n  No Carrier Detected\r\n  socket 999 is not an open connection\r\n\r\n"},
  };
  for (const auto& c : cases) {
    std::string label = c.args.empty() ? "(none)" : c.args[0] + " ...";
    // A fresh door, and through PrepareDoor fresh handlers, for each row.
    NewDoor();
    Local.clear();
    // Drains anything left in the door's output so the check below sees only this start-up.
    Output();
    // Taken before Start; the exact time checks below hold only because the clock moves just when
    // start-up pauses.
    TDateTime before = Now();
    EXPECT_EQ(c.exit, Start(c.args)) << label;
    EXPECT_EQ(c.stdio, Door().StdIO) << label;
    EXPECT_EQ(c.node, Door().DoorDropInfo.Node) << label;
    EXPECT_EQ(c.comNum, Door().DoorDropInfo.ComNum) << label;
    EXPECT_EQ(c.comType, Door().DoorDropInfo.ComType) << label;
    EXPECT_EQ(c.logins, Handlers.Logins) << label;
    // Only the start of the console text is compared, so an empty expectation matches any text.
    EXPECT_EQ(c.local, Local.substr(0, c.local.size())) << label;
    if (c.exit == -1) {
      // A start-up that returned has written nothing through the door unless a local login cleared
      // the screen.
      EXPECT_EQ(c.logins ? kClrScr : "", Output()) << label;
      // TimeOn is the unmoved clock, and every returned row is in stdio mode, where the periodic
      // checks stay off.
      EXPECT_EQ(before, Door().DoorSession.TimeOn);
      EXPECT_FALSE(Door().DoorSession.Events) << label;
    }
    // Failures stay up for 2.5 seconds; the usage screen does not pause.
    bool failure = c.exit == 0 && c.local.find("USAGE") == std::string::npos;
    // For example, the missing drop file row ends with exit 0 and no "USAGE", so the clock must
    // have moved by exactly 2500 ms.
    EXPECT_EQ(failure ? 2500 : 0, Now().Millis - before.Millis) << label;
  }
}

// Unknown switches reach OnCLP in order even when the run ends at the usage screen, and the screen
// goes only to the local console.
TEST_F(DoorStartupTest, UsageScreenAndUnknownSwitches) {
  EXPECT_EQ(0, Start({"-zfoo", "/q", "-S7"}));
  EXPECT_EQ((std::vector<std::pair<char, std::string>>{{'Z', "foo"}, {'Q', ""}}),
            Handlers.Switches);
  EXPECT_EQ(
      "\r\n"
      " USAGE: varkand <PARAMETERS>\r\n"
      "\r\n"
      " Load settings from a dropfile (DOOR32.SYS, DOOR.SYS, DORINFO*.DEF or INFO.*)\r\n"
      "  -D         PATH\\FILENAME OF DROPFILE\r\n"
      " Example: varkand -DC:\\BBS\\NODE1\\DOOR32.SYS\r\n"
      "\r\n"
      " Pass settings on command-line\r\n"
      "  -N         NODE NUMBER\r\n"
      "  -S         SOCKET HANDLE\r\n"
      " Example: varkand -N1 -S1000\r\n"
      "\r\n"
      " Run in local mode\r\n"
      "  -L         LOCAL MODE\r\n"
      " Example: varkand -L\r\n"
      "\r\n"
      " Optional parameters\r\n"
      "  -X         DISABLE COMM ROUTINES (STDIO MODE)\r\n"
      "\r\n",
      Local);
  EXPECT_EQ("", Output());  // nothing through the door's own output
}

// Help comes only from the exact forms shown: "-hx" and "--helpme" become ordinary switches keyed
// 'H' and '-'. Usage follows from help or a lone -S, but a complete -N and -S pair suppresses it
// even beside "-?". NameNoCaller holds for -N with -S only while no -D is given. The last row
// keeps a NUL key byte with its value.
TEST(DoorSwitchesTest, ParsingReadsTheArguments) {
  struct {
    std::vector<std::string> args;
    bool help, usage, noCaller;
    std::vector<std::pair<char, std::string>> others;
  } cases[] = {
      {{}, false, false, false, {}},
      {{"-?"}, true, true, false, {}},
      {{"/?"}, true, true, false, {}},
      {{"-h"}, true, true, false, {}},
      {{"/H"}, true, true, false, {}},
      {{"--HELP"}, true, true, false, {}},
      {{"-hx", "--helpme", "--"}, false, false, false, {{'H', "x"}, {'-', "helpme"}, {'-', ""}}},
      {{"-S7"}, false, true, false, {}},
      {{"-N1", "-S7"}, false, false, true, {}},
      {{"-N1", "-Sx"}, false, false, true, {}},
      {{"-N1", "-S7", "-Dx/door32.sys"}, false, false, false, {}},
      {{"-?", "-N1", "-S7"}, true, false, true, {}},
      {{"-L", "-q", std::string("-\0\xff", 3)},
       false,
       false,
       false,
       {{'L', ""}, {'Q', ""}, {'\0', "\xff"}}},
  };
  for (const auto& c : cases) {
    // The parser is given the whole argument vector, so a program name goes first.
    std::vector<std::string> args{"varkand"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const TDoorSwitches sw = ParseSwitches(args);
    const std::string label = c.args.empty() ? "(none)" : c.args[0];
    EXPECT_EQ(c.help, sw.Help) << label;
    EXPECT_EQ(c.usage, SwitchesGiveUsage(sw)) << label;
    EXPECT_EQ(c.noCaller, SwitchesNameNoCaller(sw)) << label;
    EXPECT_EQ(c.others, sw.Others) << label;
  }
}

// With -N and -S the connection is the switches'; a drop file beside them
// only says who the caller is.
TEST_F(DoorStartupTest, DropFileBesideTheSocketSwitchesNamesTheCaller) {
  // Kind 0 and handle 99 in the file lose to -N5 and -Sabc, giving node 5, ComNum -1 and ComType
  // 2. The names and the 45 minutes (2700 seconds) still come from the file, and no local login
  // runs.
  const std::string drop = WriteFile("node5/DOOR32.SYS", Door32("0", "99"));
  EXPECT_EQ(-1, Start({"-N5", "-Sabc", "-D" + drop}));
  EXPECT_TRUE(Door().StdIO);
  EXPECT_EQ(5, Door().DoorDropInfo.Node);
  EXPECT_EQ(-1, Door().DoorDropInfo.ComNum);
  EXPECT_EQ(2, Door().DoorDropInfo.ComType);
  EXPECT_EQ("Tester", Door().DoorDropInfo.AliasOrRealName);
  EXPECT_EQ("Test User", Door().DoorDropInfo.RealName);
  EXPECT_EQ(45 * 60, Door().DoorDropInfo.MaxSeconds);
  EXPECT_EQ(0, Handlers.Logins);

  NewDoor();
  Local.clear();
  // A named drop file that is missing still fails start-up even though the switches give the
  // connection.
  EXPECT_EQ(0, Start({"-N3", "-S7", "-D" + Path("none/door32.sys")}));
  EXPECT_EQ("\r\n  Drop File Does Not Exist Or Is Not Supported:\r\n  no such file: " +
                Path("none/door32.sys") + "\r\n\r\n",
            Local);
}

// Each start-up failure says on its second line what was wrong, and is
// written to the error log as one line.
TEST_F(DoorStartupTest, StartupFailuresSayWhatWasWrongAndAreLogged) {
  const std::string log = Path("VRK.ERROR");
  const std::string missing = Path("none/door32.sys");
  const std::string unknown = WriteFile("node4/drop.txt", Door32("2", "5"));
  // A directory with a drop-file name, to get the directory failure.
  const std::string directory = Path("node5/DOOR32.SYS");
  ASSERT_TRUE(std::filesystem::create_directories(directory));
  // A handle number with no open connection behind it in this process, as the expected message
  // says.
  const std::string notInherited = WriteFile("node6/door32.sys", Door32("2", "999"));
  // A real open descriptor on a regular file, so its number passes as a handle yet is not a
  // socket.
  const int fileFd = ::open(unknown.c_str(), O_RDONLY);
  ASSERT_GE(fileFd, 0);
  const std::string handle = std::to_string(fileFd);
  const std::string notSocket = WriteFile("node7/door32.sys", Door32("2", handle));
  const std::string head = "Drop File Does Not Exist Or Is Not Supported:";
  struct {
    // Drop-file failures log node 0, while the socket failures come after the file was read and
    // log its node 3.
    std::string arg, secondLine, logged;
  } cases[] = {
      {"-D" + missing, "no such file: " + missing,
       "node 0 error: " + head + " no such file: " + missing},
      {"-D" + unknown,
       "not a drop file name: " + unknown +
           " (accepted: DOOR32.SYS, DOOR.SYS, DORINFO*.DEF, INFO.*)",
       "node 0 error: " + head + " not a drop file name: " + unknown +
           " (accepted: DOOR32.SYS, DOOR.SYS, DORINFO*.DEF, INFO.*)"},
      {"-D" + directory, "a directory, not a file: " + directory,
       "node 0 error: " + head + " a directory, not a file: " + directory},
      {"-D" + notInherited, "socket 999 is not an open connection",
       "node 3 error: No Carrier Detected; socket 999 is not an open connection"},
      {"-D" + notSocket, "handle " + handle + " is not a socket",
       "node 3 error: No Carrier Detected; handle " + handle + " is not a socket"},
  };
  for (const auto& c : cases) {
    NewDoor();
    // Each case points the error log at the same file and removes it afterwards, so ReadAll sees
    // only that case's line.
    SetErrorLogPath(log);
    Local.clear();
    // Taken before Start and expected in the log, so the line must be written before the 2.5
    // second pause moves the clock.
    const std::string when = NowDateTimeText();
    EXPECT_EQ(0, Start({c.arg})) << c.arg;
    // Starting at 2 skips the leading CR LF. For example, in "\r\n  Drop File ...:\r\n  no such
    // file: X\r\n\r\n" the search finds the break before the second line.
    const size_t second = Local.find("\r\n  ", 2);
    EXPECT_EQ("  " + c.secondLine + "\r\n\r\n", Local.substr(second + 2)) << c.arg;
    EXPECT_EQ(when + " " + c.logged + "\r\n", ReadAll(log)) << c.arg;
    std::filesystem::remove(log);
  }
  // Clears the log path set for the cases above.
  SetErrorLogPath("");
  ::close(fileFd);
}

// With no switches start-up logs in locally; the name OnLocalLogin sets fills both combined name
// fields, and the door reports a carrier.
TEST_F(DoorStartupTest, CombinedNames) {
  EXPECT_EQ(-1, Start({}));
  EXPECT_EQ("Ann", Door().DoorDropInfo.AliasOrRealName);
  EXPECT_EQ("Ann", Door().DoorDropInfo.RealNameOrAlias);
  EXPECT_TRUE(DoorCarrier(Door()));
}

// Reads what the door sent to the other end of its socket, waiting up to
// a second for the first byte.
std::string Receive(int fd) {
  std::string got;
  char buf[4096];
  // Up to 100 polls 10 ms apart, about a second, with MSG_DONTWAIT keeping recv from blocking.
  for (int waited = 0; waited < 100; ++waited) {
    ssize_t n = ::recv(fd, buf, sizeof buf, MSG_DONTWAIT);
    if (n > 0) {
      got.append(buf, static_cast<size_t>(n));
      continue;
    }
    // Stops at end of stream, or once something has arrived and nothing more is ready, so one
    // burst is read whole and a later one is left for the next call.
    if (n == 0 || !got.empty()) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return got;
}

TEST_F(DoorStartupTest, SocketModeOverARealSocket) {
  int fds[2];
  // fds[0] is handed to the door by number; the test speaks as the caller on fds[1].
  ASSERT_EQ(0, ::socketpair(AF_UNIX, SOCK_STREAM, 0, fds));
  int caller = fds[1];
  ClearTestClock();
  EXPECT_EQ(-1, Start({"-N3", "-S" + std::to_string(fds[0])}));
  EXPECT_FALSE(Door().StdIO);
  // In socket mode the door's transport is its own Comm object.
  EXPECT_EQ(&Door().Comm, &Door().Transport());
  EXPECT_TRUE(Door().DoorSession.Events);

  // Telnet negotiation is taken out of the keys and answered (the door's
  // own offer confirmed, the client's WILL ECHO refused); an escape sequence
  // split across two receives is one key; CR NUL is one Enter.
  std::string first = "\xff\xfb\x01\xff\xfd\x03\x1b";
  ASSERT_EQ(static_cast<ssize_t>(first.size()), ::send(caller, first.data(), first.size(), 0));
  std::thread later([caller] {
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    ::send(caller, "[Cab\r\0x\r\n", 9, 0);
  });
  // ESC [ C spread over two sends reads as one extended 'M'.
  EXPECT_EQ('M', DoorReadKey(Door()));
  EXPECT_TRUE(Door().DoorLastKey.Extended);
  std::string sent = Receive(caller);
  // The door's six-byte offer, the cleared screen and the three-byte refusal may arrive in pieces,
  // so reading goes on until all are in or nothing more comes.
  while (sent.size() < 6 + kClrScr.size() + 3) {
    std::string more = Receive(caller);
    if (more.empty()) break;
    sent += more;
  }
  EXPECT_EQ("\xff\xfb\x01\xff\xfb\x03" + kClrScr + "\xff\xfe\x01", sent)
      << "sent before the wait for the key";
  later.join();
  // "ab" ends at CR NUL and "x" at CR LF, each read with visible and maximum length 10.
  EXPECT_EQ("ab", DoorInput(Door(), "", kDoorInputCharsAll, 0, 10, 10, 7));
  EXPECT_EQ("x", DoorInput(Door(), "", kDoorInputCharsAll, 0, 10, 10, 7));
  // Drains the echo of the two fields.
  Receive(caller);

  // However the program ends, what is held back is sent (here the end of
  // the last line editor), the caller's terminal is left grey at the
  // bottom-left corner and the socket is closed.
  const std::string grey = "\x1b[0;37m\x1b[40m\x1b[40m";
  // Runs the exit actions the door registered, as the program's end would.
  RunExitActions();
  // Grey on black twice around a CR LF, then the cursor moved down and left by 255 each, which
  // lands at the bottom-left corner.
  EXPECT_EQ(grey + "\r\n" + grey + "\x1b[255B\x1b[255D", Receive(caller));
  char byte;
  // A zero-byte recv is end of stream: the door closed its socket.
  EXPECT_EQ(0, ::recv(caller, &byte, 1, 0));
  ::close(caller);
}

// A door that goes takes its socket's exit action along: the program's end
// touches no door that is gone.
TEST_F(DoorStartupTest, ADoorThatGoesTakesItsExitActionAlong) {
  int fds[2];
  ASSERT_EQ(0, ::socketpair(AF_UNIX, SOCK_STREAM, 0, fds));
  ClearTestClock();
  EXPECT_EQ(-1, Start({"-N3", "-S" + std::to_string(fds[0])}));
  // Shutdown sends the offer and the cleared screen; NewDoor then destroys this door, and its exit
  // action must go with it.
  DoorShutdown(Door());
  NewDoor();
  // Runs with the old door gone; anything sent now would follow kClrScr in the received bytes.
  RunExitActions();
  // The telnet offer and the cleared screen, sent by the shutdown; no grey
  // and no cursor moves after them.
  EXPECT_EQ("\xff\xfb\x01\xff\xfb\x03" + kClrScr, Receive(fds[1]));
  char byte;
  EXPECT_EQ(0, ::recv(fds[1], &byte, 1, 0));
  ::close(fds[1]);
}

// Doors share nothing: what one is told, writes or holds back never reaches
// another.
TEST(DoorObjectTest, TwoDoorsKeepTheirOwnState) {
  // Each door writes through its own test transport.
  TTestTransport ioA, ioB;
  TDoor a(ioA), b(ioB);
  // With ASCII emulation, door b's pipe colour code is dropped from the output, leaving "two ".
  b.DoorDropInfo.Emulation = etASCII;
  a.StdIO = b.StdIO = false;
  DoorWrite(a, "|1Fone ");
  DoorWrite(b, "|1Ftwo ");
  // Only a's attribute changes; b keeps the default 7.
  DoorTextAttr(a, 0x4E);
  EXPECT_EQ(0x4E, a.Screen.Attr.Get());
  EXPECT_EQ(7, b.Screen.Attr.Get());
  EXPECT_EQ("two ", DoorLineSoFar(b));
  EXPECT_EQ("two ", ioB.TakeOutput());
  // An escape followed by a byte leaves the byte held in its own door only.
  ioA.Type("\x1bq");
  ioB.Type("z");
  EXPECT_EQ('\x1b', DoorReadKey(a));
  EXPECT_EQ('z', DoorReadKey(b));
  EXPECT_EQ('q', DoorReadKey(a));
  EXPECT_EQ('q', a.DoorLastKey.Ch);
  EXPECT_EQ('z', b.DoorLastKey.Ch);
}

}  // namespace
