/*
 * Edits one player record at the console. LoadForEditing fills a TSysopEdit. EditNumericStat and
 * EditHeaderField change its copy, Record.P, and flag each changed field in Typed. EditPlayer
 * loops until S saves or X leaves. Saving goes through TRecordStore::Update with a callback that
 * copies only the flagged fields onto the file's current record, so untyped fields keep whatever
 * the file holds at save time. kHeaderFields links the three header texts to their field numbers,
 * keys and labels through member pointers.
 */
#include "util/editor.h"

#include <algorithm>

#include "platform/text.h"
#include "rules/names.h"
#include "util/console.h"

namespace {

// The date and time texts at the head of a player file.
struct THeaderField {
  // This is the index into TSysopEdit::Typed; the counters use kFirstStatIndex to kLastStatIndex
  // of the same array.
  int32_t Field;
  char Key;
  const char* Label;
  // A member pointer, read or written as player.*Text, so one loop serves all three texts.
  std::string TVarkandPlayer::*Text;
};

const THeaderField kHeaderFields[] = {
    {1, 'F', "FirstPlay", &TVarkandPlayer::FirstPlay},
    {2, 'L', "LastPlay", &TVarkandPlayer::LastPlay},
    {3, 'T', "LastTime", &TVarkandPlayer::LastTime},
};

const THeaderField* HeaderFieldFor(char AKey) {
  for (const THeaderField& f : kHeaderFields) {
    // Keys are upper case, and callers pass PromptChoice's upper-cased letter.
    if (f.Key == AKey) return &f;
  }
  return nullptr;
}

// Puts the fields the sysop typed into AFile.
void ApplyTyped(const TSysopEdit& AEdit, TVarkandPlayer& AFile) {
  const TVarkandPlayer& mine = AEdit.Record.P;
  for (const THeaderField& f : kHeaderFields) {
    // Each flagged field is copied even if its typed value equals the file's own.
    if (AEdit.Typed[f.Field]) AFile.*f.Text = mine.*f.Text;
  }
  for (int32_t i = kFirstStatIndex; i <= kLastStatIndex; ++i) {
    if (AEdit.Typed[i]) SetStatByIndex(AFile.Stats, i, GetStatByIndex(mine.Stats, i));
  }
}

// S: writes the changes (if any) and reports; the editor is left either way.
void SaveAndReport(const std::string& APlayersDir, TSysopEdit& AEdit) {
  // With nothing flagged, no write is attempted and the file stays untouched.
  if (!AEdit.Modified()) {
    SayLn("(no changes -- nothing to save)");
    return;
  }
  const std::string name = AEdit.Record.P.Name;
  const TRecordResult result = SaveSysopEdit(APlayersDir, AEdit);
  if (result.Ok()) {
    WriteLine("Saved " + name + ".");
  } else {
    WriteLine("Save failed: " + result.Message);
  }
}

// X: true when the editor is to be left.
bool ConfirmLeave(const TSysopEdit& AEdit) {
  if (!AEdit.Modified()) return true;
  // Only exactly "Y" after upper-casing discards. For example, "yes" becomes "YES" and returns to
  // the editor.
  if (UpperCase(Prompt("Discard your changes? (y/N): ")) != "Y") return false;
  SayLn("Changes discarded.");
  return true;
}

// Loads the record into AEdit; false (after telling the sysop why) when there
// is none to edit: no file, a file the record layer rejects, or one that
// cannot be read at all (a directory in its place, say).
bool LoadForEditing(const std::string& APlayersDir, const std::string& AName, TSysopEdit& AEdit) {
  // The name is set before Load, which is handed the record to fill.
  AEdit.Record.P.Name = AName;
  const TRecordResult loaded = TRecordStore(APlayersDir).Load(AName, AEdit.Record);
  if (loaded.Ok()) return true;
  WriteLine("Could not load player \"" + AName + "\".");
  // A missing file needs only the first line; other failures add the record layer's message.
  if (loaded.Status != TRecordStatus::Missing) WriteLine(loaded.Message);
  PressEnter();
  return false;
}

}  // namespace

bool TSysopEdit::Modified() const {
  // This is true once any field has been flagged, whatever its value.
  return std::find(Typed.begin(), Typed.end(), true) != Typed.end();
}

TRecordResult SaveSysopEdit(const std::string& APlayersDir, TSysopEdit& AEdit) {
  TRecordResult result =
      TRecordStore(APlayersDir).Update(AEdit.Record, [&AEdit](TVarkandPlayer& AFile) {
        ApplyTyped(AEdit, AFile);
      });
  // For a file that has gone, the message is replaced with one that names its path.
  if (result.Status == TRecordStatus::Missing) {
    result.Message =
        "player file " + PlayerFileName(APlayersDir, AEdit.Record.P.Name) + " no longer exists";
  }
  return result;
}

void EditPlayer(const std::string& APlayersDir, const std::string& AName) {
  TSysopEdit edit;
  if (!LoadForEditing(APlayersDir, AName, edit)) return;
  DumpPlayerStats(edit.Record.P);
  ShowEditMenu(edit.Record.P);
  for (;;) {
    Blank();
    const std::string choice = PromptChoice("Edit (?=menu): ");
    // A bare Enter prompts again without showing the menu.
    if (choice.empty()) continue;
    switch (choice[0]) {
      case 'N':
        EditNumericStat(edit);
        break;
      case 'H':
        EditHeaderField(edit);
        break;
      case 'D':
        DumpPlayerStats(edit.Record.P);
        break;
      case '?':
        ShowEditMenu(edit.Record.P);
        break;
      case 'S':
        SaveAndReport(APlayersDir, edit);
        // S leaves the editor whether the save worked or failed; SaveAndReport has already
        // reported which.
        return;
      case 'X':
        if (ConfirmLeave(edit)) return;
        break;
      default:
        SayLn("(unknown -- ? for menu)");
    }
  }
}

void DumpPlayerStats(const TVarkandPlayer& APlayer) {
  Blank();
  SayLn("Header fields:");
  WriteLine("  Name        : " + APlayer.Name);
  for (const THeaderField& f : kHeaderFields) {
    WriteLine("  " + LeftJust(f.Label, 12) + ": " + APlayer.*f.Text);
  }
  Blank();
  SayLn("Numeric stats:");
  for (int32_t i = kFirstStatIndex; i <= kLastStatIndex; ++i) {
    WriteLine("  " + RightJust(i, 2) + ". " + LeftJust(StatLabel(i), 18) + " : " +
              std::to_string(GetStatByIndex(APlayer.Stats, i)));
  }
  Blank();
}

void ShowEditMenu(const TVarkandPlayer& APlayer) {
  Blank();
  SayLn("--- Edit " + APlayer.Name + " ---");
  SayLn("  N. Edit a numeric stat by index (4-40)");
  SayLn("  H. Edit header fields (FirstPlay/LastPlay/LastTime)");
  SayLn("  D. Dump current values");
  SayLn("  S. Save and return");
  SayLn("  X. Cancel without saving");
  SayLn("  ?. Show this menu");
}

void EditNumericStat(TSysopEdit& AEdit) {
  int64_t typedIndex = 0;
  if (!PromptInt("Which field index (4-40)? ", typedIndex)) return;
  // The range is checked before the narrowing cast, so a huge number cannot wrap into a valid
  // index.
  if (typedIndex < kFirstStatIndex || typedIndex > kLastStatIndex) {
    SayLn("Out of range. Valid indices are 4..40.");
    return;
  }
  const int32_t index = static_cast<int32_t>(typedIndex);
  TVarkandStats& stats = AEdit.Record.P.Stats;
  WriteLine(StatLabel(index) + " is currently " + std::to_string(GetStatByIndex(stats, index)) +
            ".");
  int64_t value = 0;
  // An empty or non-numeric answer leaves both the stat and its Typed flag unchanged.
  if (!PromptInt("New value (Enter to cancel)? ", value)) {
    SayLn("(no change)");
    return;
  }
  SetStatByIndex(stats, index, value);
  AEdit.Typed[index] = true;
  WriteLine(StatLabel(index) + " set to " + std::to_string(value) + ".");
}

void EditHeaderField(TSysopEdit& AEdit) {
  TVarkandPlayer& player = AEdit.Record.P;
  Blank();
  for (const THeaderField& f : kHeaderFields) {
    WriteLine(std::string("  ") + f.Key + ". " + LeftJust(f.Label, 11) + "[" + player.*f.Text +
              "]");
  }
  const std::string choice = PromptChoice("Which field (F/L/T, Enter to cancel)? ");
  if (choice.empty()) return;
  // Only the first character counts, so "first" picks FirstPlay and "x" is refused.
  const THeaderField* field = HeaderFieldFor(choice[0]);
  if (field == nullptr) {
    SayLn("(no change)");
    return;
  }
  std::string& text = player.*field->Text;
  const std::string answer =
      Prompt(std::string("New ") + field->Label + " (current: " + text + "): ");
  // Prompt trims blanks, so an answer of only spaces also keeps the old text. A header text cannot
  // be emptied here.
  if (answer.empty()) return;
  // A carriage return inside the text would end its line in the player file
  // and push the counters off their line.
  if (answer.find('\r') != std::string::npos) {
    SayLn("(no change)");
    return;
  }
  // Only the sysop's copy changes; the file changes when S saves.
  text = answer;
  AEdit.Typed[field->Field] = true;
}
