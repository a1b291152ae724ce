/*
 * Tests TTelnetFilter, which strips telnet negotiation out of received bytes and queues the
 * replies it owes; TakeReplies collects them after each Filter call. Offer() sends the door's own
 * WILL ECHO and WILL SGA. After that, a client that agrees needs no answer. A request the filter
 * has not yet confirmed, or a move away from the agreed state, gets exactly one reply, and options
 * the door does not support are refused each time they are asked.
 */
#include "doorkit/telnet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string IAC = "\xff";
// Built by concatenation so that a command and its option byte can be joined with +.
const std::string WILL = IAC + "\xfb", WONT = IAC + "\xfc", DO = IAC + "\xfd", DONT = IAC + "\xfe";
const std::string ECHO = "\x01", SGA = "\x03", NAWS = "\x1f", LINEMODE = "\x22";

TEST(TelnetFilter, AnswersEachRequestOnceAndNeverItsOwnConfirmation) {
  struct {
    const char* what;
    bool offered;                       // the door made its offer first
    std::vector<std::string> received;  // each one is answered before the next
    std::vector<std::string> replies;
  } cases[] = {
      {"the client agrees to the offer", true, {DO + ECHO + DO + SGA}, {""}},
      {"an agreeing client repeats itself", true, {DO + ECHO, DO + ECHO}, {"", ""}},
      {"the client refuses, then asks after all",
       true,
       {DONT + ECHO, DONT + ECHO, DO + ECHO},
       {"", "", WILL + ECHO}},
      {"the client turns an agreed option off", true, {DO + SGA, DONT + SGA}, {"", WONT + SGA}},
      {"without an offer a request is agreed to", false, {DO + SGA, DO + SGA}, {WILL + SGA, ""}},
      {"options the door does not do are refused each time they are asked",
       false,
       {DO + LINEMODE, DO + LINEMODE, WILL + NAWS},
       {WONT + LINEMODE, WONT + LINEMODE, DONT + NAWS}},
      {"the client's own suppress-go-ahead is accepted once",
       false,
       {WILL + SGA, WILL + SGA, WONT + SGA, WONT + SGA},
       {DO + SGA, "", DONT + SGA, ""}},
      {"the client's echo is refused", false, {WILL + ECHO}, {DONT + ECHO}},
      {"refusing what is off needs no answer", false, {DONT + NAWS, WONT + NAWS}, {"", ""}},
      {"a request split over receives", false, {IAC, "\xfd", LINEMODE}, {"", "", WONT + LINEMODE}},
  };
  for (const auto& c : cases) {
    TTelnetFilter telnet;
    if (c.offered) {
      EXPECT_EQ(WILL + ECHO + WILL + SGA, telnet.Offer()) << c.what;
    }
    for (size_t i = 0; i < c.received.size(); ++i) {
      // Negotiation bytes never reach the caller's data, even when a command is split across
      // calls, as in the last case.
      EXPECT_EQ("", telnet.Filter(c.received[i])) << c.what;
      EXPECT_EQ(c.replies[i], telnet.TakeReplies()) << c.what << " #" << i;
    }
  }
}

TEST(TelnetFilter, DataAroundNegotiationPassesAndAHostileStreamIsNotAmplified) {
  TTelnetFilter telnet;
  // A doubled IAC is an escaped data byte and comes out as one 0xFF; the LINEMODE request between
  // the data bytes is still removed and refused.
  EXPECT_EQ(
      "ab\xff"
      "c",
      telnet.Filter("a" + DO + LINEMODE + "b" + IAC + IAC + "c"));
  EXPECT_EQ(WONT + LINEMODE, telnet.TakeReplies());
  std::string flood;
  for (int option = 0; option < 256; ++option) {
    for (const std::string& command : {DO, DONT, WILL, WONT}) {
      flood += command + static_cast<char>(option);
    }
  }
  // The flood is 256 options × 4 commands × 3 bytes = 3072 bytes, sent twice (6144). The bound of
  // 2 × 3072 keeps the replies no larger than what was received, so a peer cannot make the door
  // send more than it sends.
  EXPECT_EQ("", telnet.Filter(flood + flood));
  EXPECT_LE(telnet.TakeReplies().size(), 2 * flood.size());
}

}  // namespace
