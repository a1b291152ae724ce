/*
 * Lets the caller pick another ruler from the roster and loads an enemy's record. Candidates
 * builds the list, dropping blanks and realms that share a player file, ListCandidates pages
 * through it with each ruler's rank and acres, and PickTarget reads a number and a confirmation.
 * LoadEnemy maps a name back to the roster's spelling before loading.
 */
#include "combat/targets.h"

#include <set>
#include <vector>

#include "platform/text.h"
#include "rules/names.h"
#include "rules/realm.h"
#include "ui/dialog.h"
#include "ui/pager.h"

namespace {

// Longer text is kept whole, so a long name pushes the later columns right.
std::string PadLeft(const std::string& AText, size_t AWidth) {
  return AText.size() >= AWidth ? AText : std::string(AWidth - AText.size(), ' ') + AText;
}

std::string PadRight(const std::string& AText, size_t AWidth) {
  return AText.size() >= AWidth ? AText : AText + std::string(AWidth - AText.size(), ' ');
}

// The roster's rulers, each realm once under its first name, less the realm
// whose player file is the current ruler's own (under whatever spelling an
// old roster lists it).
std::vector<std::string> Candidates(const std::string& ADataDir, const std::string& ACurrent) {
  // Seeding the set with the current ruler's file base drops the caller's own realm and also lets
  // each player file through only once.
  std::set<std::string> files{PlayerFileBase(ACurrent)};
  std::vector<std::string> out;
  for (const std::string& entry : LoadRoster(ADataDir)) {
    const std::string name = TrimSpaces(entry);
    if (!name.empty() && files.insert(PlayerFileBase(name)).second) out.push_back(name);
  }
  return out;
}

// The listing may be stopped at a page break; every number stays valid.
void ListCandidates(TCall& ACall, const std::vector<std::string>& ANames) {
  TPager pager(ACall.Term);
  pager.WriteLn();
  pager.WriteLn("|0E--- Other Rulers ---|07");
  for (size_t i = 0; i < ANames.size() && !pager.Stopped(); ++i) {
    const std::string head =
        "  |0F" + PadLeft(std::to_string(i + 1), 2) + "|07. |0E" + PadRight(ANames[i], 20) + "|07 ";
    // A ruler whose record does not load still gets its number, with kRecordMissingText in place
    // of rank and acres.
    const TListedRuler r = LoadListedRuler(ACall.Dirs.Players, ANames[i]);
    if (r.Loaded) {
      pager.WriteLn(head + "Rank: |0A" +
                    PadRight(RankTitleOr(ACall.Config, r.P.Stats.Rank, ""), 10) + "|07 Acres: |0C" +
                    std::to_string(r.P.Stats.Acres));
    } else {
      pager.WriteLn(head + kRecordMissingText);
    }
  }
}

}  // namespace

bool PickTarget(TCall& ACall, const std::string& ACurrentPlayerName, std::string& AResult) {
  AResult.clear();
  const std::vector<std::string> names = Candidates(ACall.Dirs.Data, ACurrentPlayerName);
  if (names.empty()) {
    ACall.Term.WriteLn("|0CThere are no other rulers to attack yet.|07");
    return false;
  }
  ListCandidates(ACall, names);
  ACall.Term.WriteLn();
  ACall.Term.Write("|03Enter number of Player to attack |07(|0EReturn|07=|0Ecancel|07)|03: |0F");
  // Digits only and at most three of them, so a pick above 999 cannot be typed.
  const std::string typed = ACall.Term.ReadLine(TLineRequest{"", "1234567890", 0, 3, 3, 0x0F});
  ACall.Term.WriteLn();
  if (typed.empty()) return false;
  const int64_t pick = TokenToInt64(typed, 0);
  // Text the conversion cannot read gives 0, which this check turns away like any number off the
  // list.
  if (pick < 1 || pick > static_cast<int64_t>(names.size())) {
    ACall.Term.WriteLn("|0CNot a valid choice.|07");
    return false;
  }
  const std::string& name = names[pick - 1];
  ACall.Term.Write("|02Is |0F" + name + "|02 correct? |07(|0EY|07/|0En|07)|02: ");
  // Only N cancels; any other key confirms the choice.
  if (ReadCommandKey(ACall.Term) == 'N') return false;
  AResult = name;
  return true;
}

bool LoadEnemy(const std::string& APlayersDir, const std::string& ADataDir,
               const std::string& AName, TPlayerRecord& AEnemy, std::string& AResolvedName) {
  AResolvedName = RosterNameOfFile(LoadRoster(ADataDir), AName);
  // A name the roster does not hold fails before any load.
  if (AResolvedName.empty()) return false;
  return TRecordStore(APlayersDir).Load(AResolvedName, AEnemy).Ok();
}
