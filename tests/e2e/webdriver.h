// A small WebDriver client for the browser tests: it starts chromedriver on
// a free loopback port, opens a headless Chromium session with a phone's
// viewport (375 pixels wide, 2000 high: a whole front page in one
// screenshot) and speaks the protocol's JSON over HTTP/1.1.
//
//   TWebDriver browser(logPath);
//   if (!browser.Ready()) GTEST_SKIP() << browser.Why();
//   browser.Navigate("file:///tmp/page.html");
//   std::string title = browser.Execute("return document.title;");
//
// Scripts return strings, so a string is the only value the client reads
// back. Every request has a deadline; a failed command throws
// EWebDriverError with the driver's message. The destructor ends the
// session and the driver.
#pragma once
#include <sys/types.h>

#include <stdexcept>
#include <string>

class EWebDriverError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TWebDriver {
 public:
  // Starts the driver (its output goes to ALogPath) and a session. Never
  // throws: when either cannot start, Ready() is false and Why() says why.
  explicit TWebDriver(const std::string& ALogPath);
  ~TWebDriver();
  TWebDriver(const TWebDriver&) = delete;
  TWebDriver& operator=(const TWebDriver&) = delete;

  bool Ready() const { return !FSession.empty(); }
  const std::string& Why() const { return FWhy; }

  // Loads the page at AUrl (file:// and the like) and waits for it.
  void Navigate(const std::string& AUrl);
  // Runs AScript (a function body) in the page; it must return a string.
  std::string Execute(const std::string& AScript);
  // Writes a PNG of the window to APath.
  void Screenshot(const std::string& APath);

 private:
  bool StartDriver(const std::string& ALogPath);
  bool WaitReady();
  bool OpenSession();
  void StopDriver();
  // One request on a new connection; the response's body, or a throw.
  std::string Request(const std::string& AMethod, const std::string& APath,
                      const std::string& ABody, int ATimeoutMs);
  // A command of the session: its value when that is a string (AIsString).
  std::string Command(const std::string& AMethod, const std::string& AWhat,
                      const std::string& ABody, bool& AIsString);

  int FPort = -1;
  pid_t FDriver = -1;
  std::string FSession;
  std::string FWhy;
};
