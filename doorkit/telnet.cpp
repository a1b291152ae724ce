#include "doorkit/telnet.h"

#include "doorkit/keys.h"

namespace {

// No real option's subnegotiation comes near this many bytes; one that runs
// longer is line noise or a stray IAC SB, and what follows is input again.
constexpr int kMaxSubnegotiation = 512;

bool WeOffer(uint8_t option) {
  return option == kTelnetOptEcho || option == kTelnetOptSga;
}

bool WeAccept(uint8_t option) {
  return option == kTelnetOptSga;
}

}  // namespace

std::string TTelnetFilter::Offer() {
  std::string offer;
  for (uint8_t option : {kTelnetOptEcho, kTelnetOptSga}) {
    if (FOurs[option] != osNo) continue;
    FOurs[option] = osAsked;
    offer += {static_cast<char>(kIac), static_cast<char>(kTelnetWill), static_cast<char>(option)};
  }
  return offer;
}

std::string TTelnetFilter::Filter(const std::string& ABytes) {
  std::string data;
  data.reserve(ABytes.size());
  for (char c : ABytes) {
    if (Take(static_cast<uint8_t>(c))) data.push_back(c);
  }
  return data;
}

bool TTelnetFilter::Take(uint8_t c) {
  switch (FState) {
    case tsData:
      if (c != kIac) return true;
      FState = tsCommand;
      return false;
    case tsCommand:
      FState = tsData;
      if (c == kIac) return true;
      if (c == kTelnetSb) {
        FState = tsSub;
        FSubBytes = 0;
      }
      if (c >= kTelnetWill && c <= kTelnetDont) {
        FState = tsOption;
        FCommand = c;
      }
      return false;
    case tsOption:
      FState = tsData;
      Negotiate(FCommand, c);
      return false;
    case tsSub:
      if (c == kIac) FState = tsSubIac;
      return CountSubnegotiationByte();
    case tsSubIac:
      // IAC IAC inside is an escaped byte, not the end.
      FState = c == kTelnetSe ? tsData : tsSub;
      return CountSubnegotiationByte();
  }
  return false;
}

std::string TTelnetFilter::TakeReplies() {
  std::string replies;
  replies.swap(FReplies);
  return replies;
}

// Every byte of a subnegotiation, its closing IAC SE included, is dropped;
// past the limit the subnegotiation counts as ended.
bool TTelnetFilter::CountSubnegotiationByte() {
  if (++FSubBytes >= kMaxSubnegotiation) FState = tsData;
  return false;
}

// Answers as RFC 854 and RFC 1143 ask: a request that changes an option's
// state is agreed to or refused; one that confirms our own request, or asks
// for the state the option is in, gets no answer.
void TTelnetFilter::Negotiate(uint8_t command, uint8_t option) {
  const bool forUs = command == kTelnetDo || command == kTelnetDont;
  const bool wantOn = command == kTelnetDo || command == kTelnetWill;
  TOptionState& state = forUs ? FOurs[option] : FTheirs[option];
  if (!wantOn) {
    if (state == osYes) Reply(forUs ? kTelnetWont : kTelnetDont, option);
    state = osNo;
    return;
  }
  if (state == osAsked) {
    state = osYes;
  } else if (state == osNo) {
    const bool agree = forUs ? WeOffer(option) : WeAccept(option);
    if (agree) state = osYes;
    if (forUs) {
      Reply(agree ? kTelnetWill : kTelnetWont, option);
    } else {
      Reply(agree ? kTelnetDo : kTelnetDont, option);
    }
  }
}

void TTelnetFilter::Reply(uint8_t command, uint8_t option) {
  FReplies += {static_cast<char>(kIac), static_cast<char>(command), static_cast<char>(option)};
}

std::string StripTelnetIAC(const std::string& ABlock) {
  TTelnetFilter filter;
  return filter.Filter(ABlock);
}
