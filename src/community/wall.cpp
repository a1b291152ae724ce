#include "community/wall.h"

#include "platform/dir_lock.h"
#include "platform/files.h"
#include "platform/text.h"
#include "rules/names.h"
#include "ui/dialog.h"
#include "ui/pager.h"

namespace {

const char* const kRule = "|09     -----------------------------------------|07";
const char* const kAnonymousSignature = "    |03- |09Anonymous|07";

std::string WallPath(TCall& ACall) {
  return ACall.DataPath(kWallFile);
}

std::string Signature(const std::string& AAuthor) {
  return "    |03- |09" + OneLine(AAuthor) + "|07";
}

// The Wall as it is now, made with the default message when there is none.
// Door output waits until the lock is let go.
TWallSlots ReadOrCreateWall(TCall& ACall, std::string& AError) {
  const std::string path = WallPath(ACall);
  TDirLock lock(DirectoryOf(path));
  if (!FileExists(path)) {
    TWallSlots slots = DefaultWall();
    try {
      WriteFileAtomic(path, WallFileText(slots));
    } catch (const EFileError& e) {
      AError = "|0CCould not create Vrk.Wall: " + e.Reason() + "|07";
    }
    return slots;
  }
  try {
    return ParseWall(ReadFileBytes(path));
  } catch (const EFileError& e) {
    AError = "|0CError reading Vrk.Wall: " + e.Reason() + "|07";
    return TWallSlots();
  }
}

// Newest message at the bottom; the caller may stop at a page break.
void ShowWall(TCall& ACall, int64_t AAccess) {
  ACall.Term.ClrScr();
  TPager pager(ACall.Term);
  pager.WriteLn();
  pager.WriteLn("|0F                   The Varkand Wall|07");
  pager.WriteLn(kRule);
  std::string error;
  const TWallSlots slots = ReadOrCreateWall(ACall, error);
  if (!error.empty()) pager.WriteLn(error);
  for (int i = WALL_SLOTS - 1; i >= 0 && !pager.Stopped(); --i) {
    const TWallSlot& slot = slots[i];
    if (slot.Body.empty()) continue;
    const bool hidden = !slot.Author.empty() && slot.Author[0] == '*' && AAccess < 4;
    pager.WriteLn("|07" + OneLine(slot.Body));
    pager.WriteLn(hidden ? kAnonymousSignature : Signature(slot.Author));
    pager.WriteLn();
  }
  ACall.Term.WriteLn(kRule);
}

// Lines typed until an empty one, or until the message is over the limit,
// joined with blanks.
std::string ComposeMessage(TCall& ACall) {
  std::string body;
  ACall.Term.WriteLn();
  ACall.Term.WriteLn(
      "|07Enter a message for the Varkand Wall (Press Return on a blank line to end):|07");
  for (;;) {
    ACall.Term.Write("|03: |0F");
    const std::string line =
        ACall.Term.ReadLine(TLineRequest{"", kDoorInputCharsAll, 0, 72, 72, 15});
    ACall.Term.WriteLn();
    if (line.empty()) break;
    if (!body.empty()) body += ' ';
    body += line;
    if (body.size() > MAX_MSG_LEN) break;
  }
  return body;
}

// Puts the message on top of the Wall as the file holds it now, so a post
// made by another node meanwhile is kept; the oldest message drops off.
void PostOnWall(TCall& ACall, const std::string& ABody, const std::string& AAuthor) {
  const std::string path = WallPath(ACall);
  std::string error;
  try {
    ChangeFile(path, [&](const TFileContent& AWall) -> TFileContent {
      TWallSlots slots = AWall ? ParseWall(*AWall) : DefaultWall();
      for (int i = WALL_SLOTS - 1; i > 0; --i) slots[i] = slots[i - 1];
      slots[0] = {ABody, AAuthor};
      return WallFileText(slots);
    });
  } catch (const EFileError& e) {
    error = e.Reason();
  }
  if (!error.empty()) {
    ACall.Term.WriteLn("|0CFailed to save: " + error + "|07");
    return;
  }
  ACall.Term.WriteLn();
  ACall.Term.WriteLn("|0AYour message has been posted to The Varkand Wall.|07");
}

void WriteOnWall(TCall& ACall, const TVarkandPlayer& APlayer) {
  ACall.Term.WriteLn();
  if (!Confirm(ACall.Term, "|05Write on The Varkand Wall?", false)) return;
  const bool anonymous =
      APlayer.Stats.WallAccess >= 3 && Confirm(ACall.Term, "|02Write Anonymously?", false);
  for (;;) {
    const std::string body = OneLine(ComposeMessage(ACall));
    if (body.size() < kMinMessageLength) {
      ACall.Term.WriteLn("|0CMessage too short, Entry Aborted.|07");
      return;
    }
    if (body.size() > MAX_MSG_LEN) {
      ACall.Term.WriteLn("|0CMessage too long, Entry Aborted.|07");
      return;
    }
    ACall.Term.WriteLn();
    ACall.Term.WriteLn(kRule);
    ACall.Term.WriteLn("|07" + body);
    ACall.Term.WriteLn(anonymous ? kAnonymousSignature : Signature(APlayer.Name));
    ACall.Term.WriteLn(kRule);
    if (Confirm(ACall.Term, "|03Does this look OK?", true)) {
      PostOnWall(ACall, body, anonymous ? "*" + APlayer.Name : APlayer.Name);
      return;
    }
  }
}

}  // namespace

void DoWall(TCall& ACall, const TVarkandPlayer& APlayer) {
  ShowWall(ACall, APlayer.Stats.WallAccess);
  if (APlayer.Stats.WallAccess >= 2) WriteOnWall(ACall, APlayer);
}
