#include "doorkit/input.h"

#include "doorkit/ansi.h"
#include "doorkit/keys.h"
#include "doorkit/output.h"

const std::string kDoorInputCharsAll = [] {
  std::string s;
  for (int c = 32; c <= 126; ++c) s.push_back(static_cast<char>(c));
  return s;
}();
const std::string kDoorInputCharsAlpha = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
const std::string kDoorInputCharsNumeric = "1234567890";
const std::string kDoorInputCharsFilename = [] {
  std::string s;
  for (int c = 32; c <= 126; ++c) {
    if (std::string("\"*/<>?`|").find(static_cast<char>(c)) == std::string::npos) {
      s.push_back(static_cast<char>(c));
    }
  }
  return s;
}();

namespace {

// Moves the caller's cursor left within the line: a cursor sequence, or
// backspaces for a plain-text terminal.
void CursorBack(TDoor& door, uint8_t ACount) {
  if (DoorCallerHasAnsi(door)) {
    DoorWrite(door, AnsiCursorLeft(ACount));
  } else {
    DoorWrite(door, std::string(ACount, '\b'));
  }
}

// The line editor's field: the text, how it is shown, and the cursor.
class TInputField final : public TDoorLineRedraw {
 public:
  TInputField(TDoor& door, std::string text, char passwordChar, uint8_t visibleLength)
      : FDoor(door),
        FText(std::move(text)),
        FPassword(passwordChar),
        FVisible(visibleLength),
        FPrompt(DoorLineSoFar(door)) {}
  ~TInputField() {
    if (DoorLineRedraw(FDoor) == this) SetDoorLineRedraw(FDoor, nullptr);
  }
  TInputField(const TInputField&) = delete;
  TInputField& operator=(const TInputField&) = delete;

  // The field takes the keys from now on.
  void Activate() { SetDoorLineRedraw(FDoor, this); }

  const std::string& Text() const { return FText; }

  // Redraws the visible part and puts the cursor after the text.
  void Draw() {
    if (FCursor > 0) CursorBack(FDoor, FCursor);
    if (FText.size() >= FVisible) {
      DoorWrite(FDoor, Shown(FText.substr(FText.size() - FVisible)));
      FCursor = FVisible;
      return;
    }
    uint8_t pad = static_cast<uint8_t>(FVisible - FText.size());
    DoorWrite(FDoor, Shown(FText));
    DoorWrite(FDoor, std::string(pad, ' '));
    CursorBack(FDoor, pad);
    FCursor = static_cast<uint8_t>(FText.size());
  }

  // Draws the line again from its start (after a warning took the line):
  // the prompt as it was sent, then the field.
  void Redraw() override {
    DoorWriteRaw(FDoor, FPrompt);
    FCursor = 0;
    Draw();
  }

  void Backspace() {
    if (FText.empty()) return;
    FText.pop_back();
    if (FText.size() >= FVisible) {
      Draw();
    } else {
      DoorWrite(FDoor, "\b \b");
      --FCursor;
    }
  }

  void Clear() {
    if (FText.empty()) return;
    FText.clear();
    Draw();
  }

  void Append(char c) {
    FText.push_back(c);
    if (FText.size() > FVisible) {
      Draw();
    } else {
      DoorWrite(FDoor, Shown(std::string(1, c)));
      ++FCursor;
    }
  }

 private:
  std::string Shown(const std::string& s) const {
    return FPassword ? std::string(s.size(), FPassword) : s;
  }

  TDoor& FDoor;
  std::string FText;
  char FPassword;
  uint8_t FVisible;
  std::string FPrompt;  // the line up to the field, as sent
  uint8_t FCursor = 0;  // columns right of the field's start
};

}  // namespace

std::string DoorInput(TDoor& ADoor, const std::string& ADefaultText,
                      const std::string& AAllowedCharacters, char APasswordCharacter,
                      uint8_t AVisibleLength, uint8_t AMaxLength, uint8_t AAttr) {
  const std::string defaultText = ADefaultText.substr(0, AMaxLength);
  uint8_t savedAttr = ADoor.Screen.Attr.Get();
  DoorTextAttr(ADoor, AAttr);
  TInputField field(ADoor, defaultText, APasswordCharacter, AVisibleLength);
  field.Draw();
  field.Activate();
  char key;
  for (;;) {
    key = DoorReadKey(ADoor);
    // Cursor and function keys have no use here; their letters are no text.
    if (ADoor.DoorLastKey.Extended) continue;
    if (key == static_cast<char>(kEsc) || key == static_cast<char>(kCr)) break;
    if (key == static_cast<char>(kBackspace) || key == static_cast<char>(kDel)) {
      field.Backspace();
    } else if (key == static_cast<char>(kCtrlY)) {
      field.Clear();
    } else if (field.Text().size() < AMaxLength &&
               AAllowedCharacters.find(key) != std::string::npos) {
      field.Append(key);
    }
  }
  DoorTextAttr(ADoor, savedAttr);
  DoorWriteLn(ADoor);
  return key == static_cast<char>(kEsc) ? defaultText : field.Text();
}
