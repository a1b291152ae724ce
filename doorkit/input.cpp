#include "doorkit/input.h"

#include "doorkit/ansi.h"
#include "doorkit/door_session.h"
#include "doorkit/keys.h"
#include "doorkit/output.h"
#include "doorkit/text_attr.h"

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
void CursorBack(uint8_t ACount) {
  if (DoorCallerHasAnsi()) {
    DoorWrite(AnsiCursorLeft(ACount));
  } else {
    DoorWrite(std::string(ACount, '\b'));
  }
}

// The line editor's field: the text, how it is shown, and the cursor.
class TInputField final : public TDoorLineRedraw {
 public:
  TInputField(std::string text, char passwordChar, uint8_t visibleLength)
      : FText(std::move(text)),
        FPassword(passwordChar),
        FVisible(visibleLength),
        FPrompt(DoorLineSoFar()) {}
  ~TInputField() {
    if (DoorLineRedraw() == this) SetDoorLineRedraw(nullptr);
  }
  TInputField(const TInputField&) = delete;
  TInputField& operator=(const TInputField&) = delete;

  // The field takes the keys from now on.
  void Activate() { SetDoorLineRedraw(this); }

  const std::string& Text() const { return FText; }

  // Redraws the visible part and puts the cursor after the text.
  void Draw() {
    if (FCursor > 0) CursorBack(FCursor);
    if (FText.size() >= FVisible) {
      DoorWrite(Shown(FText.substr(FText.size() - FVisible)));
      FCursor = FVisible;
      return;
    }
    uint8_t pad = static_cast<uint8_t>(FVisible - FText.size());
    DoorWrite(Shown(FText));
    DoorWrite(std::string(pad, ' '));
    CursorBack(pad);
    FCursor = static_cast<uint8_t>(FText.size());
  }

  // Draws the line again from its start (after a warning took the line):
  // the prompt as it was sent, then the field.
  void Redraw() override {
    DoorWriteRaw(FPrompt);
    FCursor = 0;
    Draw();
  }

  void Backspace() {
    if (FText.empty()) return;
    FText.pop_back();
    if (FText.size() >= FVisible) {
      Draw();
    } else {
      DoorWrite("\b \b");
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
      DoorWrite(Shown(std::string(1, c)));
      ++FCursor;
    }
  }

 private:
  std::string Shown(const std::string& s) const {
    return FPassword ? std::string(s.size(), FPassword) : s;
  }

  std::string FText;
  char FPassword;
  uint8_t FVisible;
  std::string FPrompt;  // the line up to the field, as sent
  uint8_t FCursor = 0;  // columns right of the field's start
};

}  // namespace

std::string DoorInput(const std::string& ADefaultText, const std::string& AAllowedCharacters,
                      char APasswordCharacter, uint8_t AVisibleLength, uint8_t AMaxLength,
                      uint8_t AAttr) {
  const std::string defaultText = ADefaultText.substr(0, AMaxLength);
  uint8_t savedAttr = GetTextAttr();
  DoorTextAttr(AAttr);
  TInputField field(defaultText, APasswordCharacter, AVisibleLength);
  field.Draw();
  field.Activate();
  char key;
  for (;;) {
    key = DoorReadKey();
    // Cursor and function keys have no use here; their letters are no text.
    if (DoorLastKey.Extended) continue;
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
  DoorTextAttr(savedAttr);
  DoorWriteLn();
  return key == static_cast<char>(kEsc) ? defaultText : field.Text();
}
