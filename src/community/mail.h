// Player mail: a message of up to five lines to another ruler, appended to
// the recipient's mailbox (shown at their next login) and to the shared mail
// log "Vrk.Mail". Each entry is a header line, the lines and a closing "|07"
// line, all ending with CR LF (league/letters.h).
//
// On a board in a league the command also offers the rulers of the other
// boards, from the league's standing: the letter goes into the league's
// outbox for the recipient's board, and arrives in the recipient's mailbox
// as from "<sender>@<board>".
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "league/letters.h"
#include "rules/player.h"
#include "ui/call.h"

constexpr size_t kMailMaxLines = kLetterMaxLines;

// The rulers a caller can write to: the roster's names trimmed, in roster
// order, without the caller (compared trimmed and upper-cased) and without
// names that cannot name a mailbox in the mail directory.
std::vector<std::string> MailCandidates(const std::vector<std::string>& ARoster,
                                        const std::string& ACallerName);

// The mail command. APlayersDir is where the candidates' records are read.
void DoMail(TCall& ACall, const TVarkandPlayer& ACaller);

// At login: shows the mailbox at AMailbox, if there is one, under its
// heading, AShowText displaying its text. Afterwards exactly what was shown
// is taken out of the mailbox, unless the caller has gone; mail that arrived
// meanwhile stays for the next login. True when there was a mailbox.
bool ShowNewMail(TCall& ACall, const std::string& AMailbox,
                 const std::function<void(const std::string&)>& AShowText);
