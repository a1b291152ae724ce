/*
 * Drives a headless Chromium through chromedriver for the tests. The constructor starts
 * chromedriver as a child in its own process group on a free loopback port, polls its status until
 * it is ready, then opens one session with a phone's screen emulated. Any failure along that chain
 * is kept in FWhy, and Command then refuses to run. Each command is a single HTTP/1.1 request on a
 * new connection with Connection: close. A small JSON parser reads each answer, keeps its "value"
 * and turns a protocol error into EWebDriverError. The destructor deletes the session and then
 * ends the whole process group, so browsers the driver started go with it.
 */
#include "e2e/webdriver.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <thread>
#include <vector>

#include "e2e/shell_command.h"
#include "e2e/tcp_port.h"

namespace {

using TClock = std::chrono::steady_clock;

// The browser is checked for execute permission before the driver is started, and it is named as
// the binary in the session's capabilities.
constexpr const char* kChromium = "/usr/bin/chromium";
constexpr int kStartMs = 10000;    // the driver answering, the browser started
constexpr int kSessionMs = 30000;  // a new session (Chromium's first start)

// Clamped at 0 so that a deadline already past makes poll return at once with 0, which the callers
// treat as a timeout.
int MsLeft(TClock::time_point ADeadline) {
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(ADeadline - TClock::now()).count();
  return left < 0 ? 0 : static_cast<int>(left);
}

// ---- JSON: just what the protocol's responses need ----

struct TJson {
  // Numbers and literals are not converted; their text is kept, so a caller tests a boolean by
  // comparing Text with "true".
  enum EKind { Null, Bool, Number, String, Array, Object } Kind = Null;
  std::string Text;               // a string's characters, a number's or literal's text
  // For an object, Keys[i] names Items[i]; an array leaves Keys empty.
  std::vector<std::string> Keys;  // an object's keys, one an item
  std::vector<TJson> Items;       // an array's items, an object's values

  // A linear search that returns the first match when keys repeat. It gives nullptr for a missing
  // key and for any non-object, since those have no keys.
  const TJson* Member(const std::string& AKey) const {
    for (size_t i = 0; i < Keys.size(); ++i)
      if (Keys[i] == AKey) return &Items[i];
    return nullptr;
  }
};

// A recursive-descent parser over a string_view it does not own, so the text must outlive the
// parser; FAt is the only cursor.
class TJsonParser {
 public:
  explicit TJsonParser(std::string_view AText) : FText(AText) {}

  // The whole text must be one value with only blanks after it, so "{} x" fails here.
  TJson Document() {
    TJson value = Value(0);
    SkipBlanks();
    if (FAt != FText.size()) Fail("text after the value");
    return value;
  }

 private:
  // The message carries the cursor offset and at most the first 200 characters of the text.
  [[noreturn]] void Fail(const std::string& AWhat) const {
    throw EWebDriverError("bad JSON from the driver (" + AWhat + " at " + std::to_string(FAt) +
                          "): " + std::string(FText.substr(0, 200)));
  }

  void SkipBlanks() {
    while (FAt < FText.size() && std::strchr(" \t\r\n", FText[FAt]) != nullptr) ++FAt;
  }

  // Every read of an expected character goes through here, so a truncated answer fails instead of
  // reading past the end.
  char Next() {
    if (FAt >= FText.size()) Fail("unexpected end");
    return FText[FAt++];
  }

  void Expect(char AChar) {
    SkipBlanks();
    if (Next() != AChar) Fail(std::string("expected '") + AChar + "'");
  }

  // Unlike Expect, a mismatch consumes nothing, which lets the loops ask for an optional ',' or
  // closing bracket.
  bool Take(char AChar) {
    SkipBlanks();
    if (FAt < FText.size() && FText[FAt] == AChar) {
      ++FAt;
      return true;
    }
    return false;
  }

  // Depth is capped at 64 levels, which bounds the recursion. At the end of the text c is '\0', so
  // Word returns empty and the value fails as an unknown word.
  TJson Value(int ADepth) {
    if (ADepth > 64) Fail("nested too deep");
    SkipBlanks();
    TJson v;
    const char c = FAt < FText.size() ? FText[FAt] : '\0';
    if (c == '{') {
      v.Kind = TJson::Object;
      ++FAt;
      // An empty object or array returns before any item is parsed. A trailing comma, as in
      // "[1,]", reaches Value at ']' and fails there.
      if (Take('}')) return v;
      do {
        SkipBlanks();
        if (FAt >= FText.size() || FText[FAt] != '"') Fail("expected a key");
        v.Keys.push_back(StringText());
        Expect(':');
        v.Items.push_back(Value(ADepth + 1));
      } while (Take(','));
      Expect('}');
    } else if (c == '[') {
      v.Kind = TJson::Array;
      ++FAt;
      if (Take(']')) return v;
      do v.Items.push_back(Value(ADepth + 1));
      while (Take(','));
      Expect(']');
    } else if (c == '"') {
      v.Kind = TJson::String;
      v.Text = StringText();
    } else {
      v.Text = Word();
      if (v.Text == "null")
        v.Kind = TJson::Null;
      else if (v.Text == "true" || v.Text == "false")
        v.Kind = TJson::Bool;
      else if (v.Text.find_first_not_of("+-.0123456789eE") == std::string::npos && !v.Text.empty())
        v.Kind = TJson::Number;
      else
        Fail("unknown word \"" + v.Text + "\"");
    }
    return v;
  }

  // Reads up to a delimiter, so "true}" yields "true" and leaves the '}' for the caller.
  std::string Word() {
    const size_t start = FAt;
    while (FAt < FText.size() && std::strchr(",:]} \t\r\n", FText[FAt]) == nullptr) ++FAt;
    return std::string(FText.substr(start, FAt - start));
  }

  // A string literal at the cursor, its escapes undone (\u as UTF-8).
  std::string StringText() {
    // The caller has already checked that the cursor is on the quote.
    ++FAt;  // the opening quote
    std::string out;
    for (;;) {
      const char c = Next();
      if (c == '"') return out;
      if (static_cast<unsigned char>(c) < 0x20) Fail("control character in a string");
      if (c != '\\') {
        out += c;
        continue;
      }
      const char e = Next();
      switch (e) {
        case '"':
        case '\\':
        case '/':
          out += e;
          break;
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case 'n':
          out += '\n';
          break;
        case 'r':
          out += '\r';
          break;
        case 't':
          out += '\t';
          break;
        case 'u':
          AppendUtf8(out, CodePoint());
          break;
        default:
          Fail("bad escape");
      }
    }
  }

  // Takes exactly four hex digits in either case, e.g. "00e9" gives 233. The '\0' test is needed
  // because strchr also matches the string's terminator.
  unsigned Hex4() {
    unsigned n = 0;
    for (int i = 0; i < 4; ++i) {
      const char h = Next();
      const char* digits = "0123456789abcdef";
      const char* at = std::strchr(digits, h >= 'A' && h <= 'F' ? h - 'A' + 'a' : h);
      if (h == '\0' || at == nullptr) Fail("bad \\u escape");
      n = n * 16 + static_cast<unsigned>(at - digits);
    }
    return n;
  }

  // The character of a \u escape, a surrogate pair taken whole.
  unsigned CodePoint() {
    const unsigned high = Hex4();
    if (high < 0xD800 || high > 0xDBFF) return high;
    if (Next() != '\\' || Next() != 'u') Fail("lone surrogate");
    const unsigned low = Hex4();
    if (low < 0xDC00 || low > 0xDFFF) Fail("lone surrogate");
    return 0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00);
  }

  // Encodes as 1 to 4 bytes by range. For example, 0xE9 becomes 0xC3 (0xC0 | 3) followed by 0xA9
  // (0x80 | 0x29).
  static void AppendUtf8(std::string& AOut, unsigned ACode) {
    if (ACode < 0x80) {
      AOut += static_cast<char>(ACode);
    } else if (ACode < 0x800) {
      AOut += static_cast<char>(0xC0 | (ACode >> 6));
      AOut += static_cast<char>(0x80 | (ACode & 0x3F));
    } else if (ACode < 0x10000) {
      AOut += static_cast<char>(0xE0 | (ACode >> 12));
      AOut += static_cast<char>(0x80 | ((ACode >> 6) & 0x3F));
      AOut += static_cast<char>(0x80 | (ACode & 0x3F));
    } else {
      AOut += static_cast<char>(0xF0 | (ACode >> 18));
      AOut += static_cast<char>(0x80 | ((ACode >> 12) & 0x3F));
      AOut += static_cast<char>(0x80 | ((ACode >> 6) & 0x3F));
      AOut += static_cast<char>(0x80 | (ACode & 0x3F));
    }
  }

  std::string_view FText;
  size_t FAt = 0;
};

// The "value" of a response, after its error has been thrown.
TJson ResponseValue(std::string_view ABody) {
  // The body must be an object with a "value". If value holds an "error", the message is thrown,
  // with the error code put in front unless the message already starts with it. For example, "no
  // such window" with "no such window: closed" throws the message alone.
  TJson doc = TJsonParser(ABody).Document();
  const TJson* value = doc.Kind == TJson::Object ? doc.Member("value") : nullptr;
  if (value == nullptr)
    throw EWebDriverError("no \"value\" in the driver's answer: " +
                          std::string(ABody.substr(0, 200)));
  const TJson* error = value->Kind == TJson::Object ? value->Member("error") : nullptr;
  if (error != nullptr) {
    const TJson* message = value->Member("message");
    const std::string text = message != nullptr ? message->Text : "";
    throw EWebDriverError(text.rfind(error->Text, 0) == 0 ? text : error->Text + ": " + text);
  }
  return *value;
}

// ---- HTTP/1.1 over loopback ----

int ConnectLoopback(int APort) {
  // Returns -1 on any failure. The socket is closed on exec, so programs started later do not
  // inherit it.
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(static_cast<uint16_t>(APort));
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Loops because send may take only part of the data. Each poll waits only for what is left of the
// shared deadline. MSG_NOSIGNAL turns a closed peer into an error rather than a SIGPIPE.
void SendAll(int AFd, const std::string& AData, TClock::time_point ADeadline) {
  for (size_t sent = 0; sent < AData.size();) {
    pollfd p{AFd, POLLOUT, 0};
    if (::poll(&p, 1, MsLeft(ADeadline)) <= 0) throw EWebDriverError("the driver took no request");
    const ssize_t n = ::send(AFd, AData.data() + sent, AData.size() - sent, MSG_NOSIGNAL);
    if (n <= 0)
      throw EWebDriverError(std::string("sending to the driver: ") + std::strerror(errno));
    sent += static_cast<size_t>(n);
  }
}

// The body length a complete header announces (npos without Content-Length).
size_t ContentLength(const std::string& AHeader) {
  // Skips the status line and compares each header name in lower case. The caller passes the
  // header with its last "\r\n", so the last line is found too. "Content-Length: 42" gives 42,
  // because stoul skips the leading blank.
  for (size_t at = AHeader.find("\r\n"); at != std::string::npos && at + 2 < AHeader.size();
       at = AHeader.find("\r\n", at + 2)) {
    const std::string line = AHeader.substr(at + 2, AHeader.find("\r\n", at + 2) - at - 2);
    const std::string name = "content-length:";
    if (line.size() > name.size() &&
        std::equal(name.begin(), name.end(), line.begin(),
                   [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); }))
      return std::stoul(line.substr(name.size()));
  }
  return std::string::npos;
}

// The response's body, once it is all there (by Content-Length, else at the
// end of the connection).
std::string ReadResponse(int AFd, TClock::time_point ADeadline) {
  // Returns as soon as the header end is seen and Content-Length bytes follow it; any bytes after
  // that are dropped. Without a length it reads until the driver closes the connection, which
  // Request's Connection: close asks for.
  std::string data;
  char buf[65536];
  for (;;) {
    const size_t end = data.find("\r\n\r\n");
    if (end != std::string::npos) {
      const size_t length = ContentLength(data.substr(0, end + 2));
      if (length != std::string::npos && data.size() >= end + 4 + length)
        return data.substr(end + 4, length);
    }
    pollfd p{AFd, POLLIN, 0};
    if (::poll(&p, 1, MsLeft(ADeadline)) <= 0)
      throw EWebDriverError("no complete answer from the driver in time");
    const ssize_t n = ::recv(AFd, buf, sizeof buf, 0);
    if (n < 0)
      throw EWebDriverError(std::string("reading from the driver: ") + std::strerror(errno));
    if (n == 0) {
      // An answer is missing only when the connection closes before the blank line that ends the
      // header; a body cut short by the close is still returned.
      if (end == std::string::npos) throw EWebDriverError("the driver hung up without an answer");
      return data.substr(end + 4);
    }
    data.append(buf, static_cast<size_t>(n));
  }
}

// AText as a JSON string literal (with its quotes). UTF-8 passes as it is.
std::string JsonString(std::string_view AText) {
  std::string out = "\"";
  for (const char c : AText) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char code[8];
      std::snprintf(code, sizeof code, "\\u%04x", static_cast<unsigned>(c));
      out += code;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// The "value" of a response when it is a string (AFound), after its error
// has been thrown.
std::string JsonResponseString(std::string_view ABody, bool& AFound) {
  // AFound is false for null or any non-string value, as when navigation answers with null; the
  // text is empty then.
  const TJson value = ResponseValue(ABody);
  AFound = value.Kind == TJson::String;
  return AFound ? value.Text : std::string();
}

// Base64 (the standard alphabet, padded) decoded; throws on other text.
std::string DecodeBase64(std::string_view AText) {
  // Every 4 digits give 3 bytes. Trailing digits are handled after the loop: for "TWE=", T=19,
  // W=22, E=4 gives bits 79236, and bits >> 10 = 77 and (bits >> 2) & 0xFF = 97 give "Ma".
  static const std::string kAlphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  if (AText.size() % 4 != 0) throw EWebDriverError("base64 text of a length not a multiple of 4");
  std::string out;
  unsigned bits = 0;
  int count = 0;
  for (size_t i = 0; i < AText.size(); ++i) {
    if (AText[i] == '=') {
      // '=' is accepted only in the last two places and only if nothing other than '=' follows it.
      if (i + 2 < AText.size() || (i + 1 < AText.size() && AText[i + 1] != '='))
        throw EWebDriverError("base64 padding inside the text");
      break;
    }
    const size_t digit = kAlphabet.find(AText[i]);
    if (digit == std::string::npos) throw EWebDriverError("not base64 text");
    bits = (bits << 6) | static_cast<unsigned>(digit);
    if (++count == 4) {
      out += static_cast<char>(bits >> 16);
      out += static_cast<char>((bits >> 8) & 0xFF);
      out += static_cast<char>(bits & 0xFF);
      bits = 0;
      count = 0;
    }
  }
  // One leftover digit holds only 6 bits, too few for a byte.
  if (count == 1) throw EWebDriverError("base64 text cut short");
  if (count == 2) out += static_cast<char>(bits >> 4);
  if (count == 3) {
    out += static_cast<char>(bits >> 10);
    out += static_cast<char>((bits >> 2) & 0xFF);
  }
  return out;
}

// Scripts may run for 5 s and pages may take 10 s to load before the driver gives up.
std::string Capabilities() {
  std::string args = "\"--headless=new\",\"--disable-gpu\",\"--window-size=375,2000\"";
  if (::geteuid() == 0) args += ",\"--no-sandbox\"";  // Chromium will not run as root otherwise
  // A window is never narrower than 500 pixels; the phone's viewport is
  // emulated (a page without a viewport of the device's width lays out at
  // 980 pixels then, as on a phone).
  return "{\"capabilities\":{\"alwaysMatch\":{\"browserName\":\"chrome\","
         "\"timeouts\":{\"script\":5000,\"pageLoad\":10000},"
         "\"goog:chromeOptions\":{\"binary\":" +
         JsonString(kChromium) + ",\"args\":[" + args +
         "],\"mobileEmulation\":{\"deviceMetrics\":"
         "{\"width\":375,\"height\":2000,\"pixelRatio\":1,\"mobile\":true,\"touch\":true}}}}}}";
}

}  // namespace

// SIGPIPE is ignored for the whole process, as a further guard around writes to the driver. A
// missing tool is only recorded in FWhy, so the tests can skip with it. The steps run in order
// (start, wait, session); any failure adds the log path and ends the driver.
TWebDriver::TWebDriver(const std::string& ALogPath) {
  std::signal(SIGPIPE, SIG_IGN);
  if (!HaveCommand("chromedriver")) {
    FWhy = "chromedriver is not installed (Debian package chromium-driver)";
    return;
  }
  if (::access(kChromium, X_OK) != 0) {
    FWhy = std::string(kChromium) + " is not installed (Debian package chromium)";
    return;
  }
  if (StartDriver(ALogPath) && WaitReady()) OpenSession();
  if (!Ready()) {
    FWhy += " (the driver's log: " + ALogPath + ")";
    StopDriver();
  }
}

// The session is deleted with a 5 s limit, and its failure is ignored so that the driver is always
// stopped.
TWebDriver::~TWebDriver() {
  if (Ready()) {
    try {
      Request("DELETE", "/session/" + FSession, "", 5000);
    } catch (const EWebDriverError&) {
      // the driver is ended below whatever became of its browser
    }
  }
  StopDriver();
}

// The log is opened before fork so the child can point its stdout and stderr at it. If execlp
// fails, the child exits with 127 and WaitReady sees that it ended.
bool TWebDriver::StartDriver(const std::string& ALogPath) {
  FPort = FreePort();
  const int log = ::open(ALogPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (FPort < 0 || log < 0) {
    FWhy = "no free loopback port or no log file for chromedriver";
    if (log >= 0) ::close(log);
    return false;
  }
  const std::string port = "--port=" + std::to_string(FPort);
  FDriver = ::fork();
  if (FDriver == 0) {
    ::setpgid(0, 0);  // the browsers it starts are ended with it
    const int null = ::open("/dev/null", O_RDONLY);
    ::dup2(null, 0);
    ::dup2(log, 1);
    ::dup2(log, 2);
    ::execlp("chromedriver", "chromedriver", port.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(log);
  if (FDriver < 0) {
    FWhy = std::string("cannot start chromedriver: ") + std::strerror(errno);
    return false;
  }
  ::setpgid(FDriver, FDriver);  // either of the two calls does it before the other looks
  return true;
}

// Polls /status every 50 ms, with 1 s per request, for up to kStartMs. A driver that has exited is
// reaped and FDriver is set to -1, so StopDriver skips it. The last answer or error is kept for
// FWhy.
bool TWebDriver::WaitReady() {
  const auto deadline = TClock::now() + std::chrono::milliseconds(kStartMs);
  std::string last;
  while (TClock::now() < deadline) {
    if (::waitpid(FDriver, nullptr, WNOHANG) == FDriver) {
      FDriver = -1;
      FWhy = "chromedriver ended at once";
      return false;
    }
    try {
      const std::string body = Request("GET", "/status", "", 1000);
      const TJson value = ResponseValue(body);
      const TJson* ready = value.Member("ready");
      // ready is compared by its text because the parser keeps literals as text.
      if (ready != nullptr && ready->Text == "true") return true;
      last = body;
    } catch (const EWebDriverError& e) {
      last = e.what();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  FWhy = "chromedriver was not ready within " + std::to_string(kStartMs / 1000) + " s: " + last;
  return false;
}

// Chromium's first start can be slow, so this waits up to kSessionMs. Only a non-empty string
// sessionId counts, and it makes the object ready.
bool TWebDriver::OpenSession() {
  try {
    const TJson value = ResponseValue(Request("POST", "/session", Capabilities(), kSessionMs));
    const TJson* id = value.Member("sessionId");
    if (id == nullptr || id->Kind != TJson::String || id->Text.empty())
      throw EWebDriverError("the driver named no session");
    FSession = id->Text;
    return true;
  } catch (const EWebDriverError& e) {
    FWhy = std::string("no Chromium session: ") + e.what();
    return false;
  }
}

// Sends SIGTERM to the whole group and polls every 20 ms for up to 3 s. After that it kills the
// group and waits until the driver is gone.
void TWebDriver::StopDriver() {
  if (FDriver <= 0) return;
  ::kill(-FDriver, SIGTERM);
  const auto deadline = TClock::now() + std::chrono::milliseconds(3000);
  while (::waitpid(FDriver, nullptr, WNOHANG) == 0) {
    if (TClock::now() >= deadline) {
      ::kill(-FDriver, SIGKILL);
      ::waitpid(FDriver, nullptr, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ::kill(-FDriver, SIGKILL);  // a browser process that outlived its driver
  FDriver = -1;
}

// One connection per request. Only POST carries a body with its length. A single deadline spans
// sending and reading, and the socket is closed on success and on any exception.
std::string TWebDriver::Request(const std::string& AMethod, const std::string& APath,
                                const std::string& ABody, int ATimeoutMs) {
  const auto deadline = TClock::now() + std::chrono::milliseconds(ATimeoutMs);
  const int fd = ConnectLoopback(FPort);
  if (fd < 0)
    throw EWebDriverError("cannot connect to chromedriver on port " + std::to_string(FPort));
  std::string request = AMethod + " " + APath +
                        " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(FPort) +
                        "\r\nConnection: close\r\n";
  if (AMethod == "POST")
    request += "Content-Type: application/json; charset=utf-8\r\nContent-Length: " +
               std::to_string(ABody.size()) + "\r\n";
  request += "\r\n" + ABody;
  try {
    SendAll(fd, request, deadline);
    std::string body = ReadResponse(fd, deadline);
    ::close(fd);
    return body;
  } catch (...) {
    ::close(fd);
    throw;
  }
}

// Every command goes under the session's path with a 15 s limit, and throws with FWhy when there
// is no session.
std::string TWebDriver::Command(const std::string& AMethod, const std::string& AWhat,
                                const std::string& ABody, bool& AIsString) {
  if (!Ready()) throw EWebDriverError("no browser session: " + FWhy);
  return JsonResponseString(Request(AMethod, "/session/" + FSession + AWhat, ABody, 15000),
                            AIsString);
}

// The value is discarded; an error answer still throws in ResponseValue.
void TWebDriver::Navigate(const std::string& AUrl) {
  bool isString = false;
  Command("POST", "/url", "{\"url\":" + JsonString(AUrl) + "}", isString);
}

// The script takes no arguments and must return a string, which is why the tests' scripts join
// their results with newlines.
std::string TWebDriver::Execute(const std::string& AScript) {
  bool isString = false;
  std::string value = Command("POST", "/execute/sync",
                              "{\"script\":" + JsonString(AScript) + ",\"args\":[]}", isString);
  if (!isString) throw EWebDriverError("the script returned no string: " + AScript);
  return value;
}

// The driver sends the viewport as base64 PNG data, and it is decoded here before being written.
// The stream's state is checked after the write, so a failed open or write throws.
void TWebDriver::Screenshot(const std::string& APath) {
  bool isString = false;
  const std::string base64 = Command("GET", "/screenshot", "", isString);
  if (!isString) throw EWebDriverError("the driver sent no screenshot");
  std::ofstream out(APath, std::ios::binary | std::ios::trunc);
  out << DecodeBase64(base64);
  if (!out) throw EWebDriverError("cannot write " + APath);
}
