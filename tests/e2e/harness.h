// Runs the built varkand binary the way a BBS does and plays the caller.
//
// A harness owns a fresh game directory (in $TMPDIR, else /tmp) with a Vrk.Config (BOOM=1, the
// directories PATH.1 to PATH.6 inside the game directory). The door is
// started in that directory, with VARKAND_CONFIG naming the configuration
// while it exists. The caller is either a real TCP connection on 127.0.0.1
// whose accepted socket the door inherits (ConnectCaller), or the door's
// standard input and output (TDoorStdio::Pipes or a pseudo-terminal with
// TDoorStdio::Terminal, when there is no caller connection).
//
//   TDoorHarness door(VARKAND_BINARY);
//   door.StartSocketDoor();                    // -N1 -S<socket> -D<drop file>
//   ASSERT_TRUE(door.Expect("Press any key")) << door.Seen();
//   door.Send("\r");
//   door.Close();
//   EXPECT_EQ(0, door.WaitExit());
//
// Needs nothing beyond POSIX and the standard library, so benchmarks can
// build it too.
#pragma once
#include <sys/types.h>
#include <termios.h>

#include <cstdint>
#include <string>
#include <vector>

enum class TDoorStdio {
  Null,      // standard input and output on /dev/null
  Pipes,     // both are pipes to the harness
  Terminal,  // both are a pseudo-terminal, as for a person at the console
};

class TDoorHarness {
 public:
  explicit TDoorHarness(std::string binary);
  ~TDoorHarness();
  TDoorHarness(const TDoorHarness&) = delete;
  TDoorHarness& operator=(const TDoorHarness&) = delete;

  // The game directory and files in it.
  const std::string& Dir() const { return FDir; }
  std::string Path(const std::string& relative) const { return FDir + "/" + relative; }
  // Writes a file below the game directory, creating directories.
  std::string WriteFile(const std::string& relative, const std::string& content);
  // Rewrites Vrk.Config: the standard lines followed by extraLines.
  void WriteConfig(const std::string& extraLines = "");
  // No configuration anywhere: the file is removed and VARKAND_CONFIG unset.
  void RemoveConfig();

  // Opens a TCP connection on 127.0.0.1 and returns the number under which
  // the door will inherit the accepted socket. From now on the harness talks
  // to the door through this connection.
  int ConnectCaller();

  // Connects to a server listening on 127.0.0.1 at this port (a door behind
  // tcpserver, say); from now on the harness talks through this connection.
  void ConnectTo(int port);

  // The door starts in this directory instead of the game directory.
  void SetStartDirectory(const std::string& dir) { FStartDir = dir; }
  // The door's standard error goes to this file (created or emptied) instead
  // of the test's own.
  void SetStderrFile(const std::string& path) { FStderrFile = path; }

  // Starts the door with these arguments (argument 0 is added).
  void Start(const std::vector<std::string>& args, TDoorStdio stdio = TDoorStdio::Null);
  // ConnectCaller, then Start with -N<node> -S<socket> and a DOOR32.SYS
  // for caller Tester (-D), as BBS packages that pass the socket do.
  void StartSocketDoor(int node = 1);
  pid_t Pid() const { return FPid; }
  // The harness's end of the caller connection (-1 without one).
  int CallerFd() const { return FCaller; }

  // Reads from the caller's side until text has been received after the
  // previous match, or the time is up or the door has stopped sending.
  bool Expect(const std::string& text, int timeoutMs = 5000);
  // Everything received so far.
  const std::string& Seen() const { return FSeen; }
  // Everything received after the previous match.
  std::string Unmatched() const { return FSeen.substr(FMark); }
  // Reads whatever arrives within timeoutMs (or until the door stops
  // sending) and returns it.
  std::string ReadFor(int timeoutMs);
  // Waits at most timeoutMs for bytes and takes what has arrived (Seen grows);
  // false once nothing more can arrive.
  bool ReadAvailable(int timeoutMs) { return ReadSome(timeoutMs); }

  void Send(const std::string& bytes);
  // The caller hangs up (closes the connection, or the door's standard input).
  void Close();
  // Sends a signal to the door.
  void Signal(int signal);
  // The modes of the door's terminal (TDoorStdio::Terminal) as they are now.
  bool TerminalModes(struct termios& modes) const;

  // Waits for the door to end. Returns its exit code, 128 + the signal when a
  // signal ended it, or -1 when it had not ended in time (it is killed then).
  int WaitExit(int timeoutMs = 5000);

 private:
  int ReadFd() const { return FCaller >= 0 ? FCaller : FStdoutPipe; }
  int WriteFd() const { return FCaller >= 0 ? FCaller : FStdinPipe; }
  void OpenTerminal(int& doorIn, int& doorOut);
  // One read of at most timeoutMs; false once nothing more can arrive.
  bool ReadSome(int timeoutMs);

  std::string FBinary;
  std::string FDir;
  std::string FStartDir;  // empty: the game directory
  std::string FStderrFile;  // empty: the test's own standard error
  bool FHaveConfig = true;
  int FCaller = -1;      // our end of the TCP connection
  int FDoorSocket = -1;  // the accepted socket, until the door has it
  int FStdinPipe = -1;   // write end of the door's standard input
  int FStdoutPipe = -1;  // read end of the door's standard output
  int FTerminal = -1;    // the door's side of its pseudo-terminal, kept to read its modes
  bool FEnded = false;   // nothing more can be read
  pid_t FPid = -1;
  std::string FSeen;
  size_t FMark = 0;
};

// A DOOR32.SYS naming the connection kind and the handle, for the caller
// under this alias (Tester unless given) on node 1 with 60 minutes left.
std::string Door32Sys(int comType, int handle, const std::string& alias = "Tester");

// What the caller reads: the text with its ANSI escape sequences removed.
std::string StripAnsi(const std::string& AText);

// A question a scripted caller answers, and the keys it answers with.
struct TPromptAnswer {
  std::string Prompt, Keys;
};

// The questions of a year, each answered with its default (Return), except
// "Are you sure?", whose default (No) would only bring the feeding question
// back.
const std::vector<TPromptAnswer>& YearAnswers();

// What a scripted caller saw: the plain text shown from its keys on, up to
// and including the awaited text when it came (Found), else all of it.
struct TAnswered {
  bool Found = false;
  std::string Shown;
};

// Sends AKeys, then answers each question of AAnswers as it is shown, until
// AUntil is shown (after AAfter, when given) or ASeconds have passed.
TAnswered AnswerUntil(TDoorHarness& ADoor, const std::string& AKeys, const std::string& AUntil,
                      const std::vector<TPromptAnswer>& AAnswers = YearAnswers(), int ASeconds = 10,
                      const std::string& AAfter = "");
