#include "combat/spy.h"

#include <string>

#include "doorkit/door.h"
#include "platform/random.h"
#include "rules/news.h"
#include "ui/dialog.h"

namespace {

struct TSpyItem {
  std::string Title;
  std::string Info;
  int32_t Risk;
};

TSpyItem SpyItem(char AKey, const std::string& AName, const TVarkandPlayer& D) {
  const TVarkandStats& s = D.Stats;
  auto has = [&](int64_t AValue, const char* AWhat) {
    return AName + " has " + std::to_string(AValue) + AWhat;
  };
  switch (AKey) {
    case '0':
      return {"Last Play Date", AName + "'s last play date was on " + D.LastPlay.substr(0, 6) + ".",
              0};
    case '1':
      return {"Acres", has(s.Acres, " acres of land."), 0};
    case '2':
      return {"Bushels", has(s.Bushels, " bushels of grain."), 1};
    case '3':
      return {"Serfs", has(s.Serfs, " serfs."), 2};
    case '4':
      return {"Money", has(s.Money, " dollars."), 2};
    case '5':
      return {"Soldiers", has(s.Soldiers, " soldiers."), 3};
    case '6':
      return {"Palace", AName + "'s palace is " + std::to_string(s.Palace) + "0% complete.", 3};
    case '7':
      return {"Shipyards", has(s.Shipyards, " shipyards."), 3};
    case '8':
      return {"Mills", has(s.Mills, " mills."), 3};
    default:
      return {"Markets", has(s.Markets, " markets."), 3};
  }
}

void ShowSpyMenu() {
  DoorWriteLn();
  DoorWriteLn("|0E--- Spy Options ---|07");
  DoorWriteLn("  |0F0|07. |05Last Play Date  |08(no risk)|07");
  DoorWriteLn("  |0F1|07. |05Acres           |08(no risk)|07");
  DoorWriteLn("  |0F2|07. |05Bushels         |08(low risk)|07");
  DoorWriteLn("  |0F3|07. |05Serfs           |08(medium risk)|07");
  DoorWriteLn("  |0F4|07. |05Money           |08(medium risk)|07");
  DoorWriteLn("  |0F5|07. |05Soldiers        |08(high risk)|07");
  DoorWriteLn("  |0F6|07. |05Palace          |08(high risk)|07");
  DoorWriteLn("  |0F7|07. |05Shipyards       |08(high risk)|07");
  DoorWriteLn("  |0F8|07. |05Mills           |08(high risk)|07");
  DoorWriteLn("  |0F9|07. |05Markets         |08(high risk)|07");
  DoorWriteLn("  |0F?|07. |05Show this menu");
  DoorWriteLn("  |0FQ|07. |05Cancel spy mission");
  DoorWriteLn();
}

// The item the caller picks; false after a cancel.
bool PickSpyItem(char& AKey) {
  for (;;) {
    DoorWrite("|03Spy command |07(|0E?|07=menu, |0EQ|07=cancel|07)|03: |0F");
    AKey = ReadCommandKey();
    if (IsNoKey(AKey)) continue;
    if (AKey >= '0' && AKey <= '9') return true;
    if (AKey == '?') {
      ShowSpyMenu();
    } else if (AKey == 'Q') {
      DoorWriteLn("|07No mission this time.|07");
      return false;
    } else {
      DoorWriteLn("|07(Pick 0-9, ? for menu, Q to cancel.)|07");
    }
  }
}

}  // namespace

void DoSpyOnEnemy(TRaidContext& C) {
  ShowSpyMenu();
  char key = 0;
  if (!PickSpyItem(key)) return;
  const TSpyItem item = SpyItem(key, C.DefenderName, C.Defender);
  const int64_t roll = Random(9);
  DoorWriteLn();
  if (item.Risk <= roll) {
    DoorWriteLn("|0F" + item.Title);
    DoorWriteLn("|07" + item.Info);
    return;
  }
  DoorWriteLn("|0CYou were caught.  |06Your spy was executed!|07");
  const std::string ts = Timestamp();
  C.News("|02" + ts + " |06" + C.AttackerName + " was caught spying on " + C.DefenderName + "!");
  C.Feed("|02" + ts + " |03You killed a spy sent by " + C.AttackerName + ".");
}

bool DoJoust(TRaidContext& C) {
  TVarkandStats& a = C.Attacker.Stats;
  TVarkandStats& d = C.Defender.Stats;
  DoorWriteLn();
  DoorWriteLn("|0EJoust Enemy Nobles|07");
  DoorWriteLn();
  if (d.Nobles < 5) {
    DoorWriteLn("|06The enemy does not have enough nobles to joust!|07");
    return false;
  }
  if (a.Nobles < 1) {
    DoorWriteLn("|06You have no nobles to send into the joust!|07");
    return false;
  }
  const std::string ts = Timestamp();
  DoorWriteLn("|02Your Noble mounts his mighty steed and takes his lance...|06");
  DoorWriteLn();
  if (Random(2) == 0) {
    DoorWriteLn("|02Your Nobles lance knocks the opponent to the ground.");
    DoorWriteLn("|07He gets up and swears loyalty to you!|07");
    TakeFrom(d.Nobles, 1);
    AddTo(a.Nobles, 1);
    C.Feed("|02" + ts + " |03Your Noble Lost, he swears loyalty to " + C.AttackerName + "!");
  } else {
    DoorWriteLn("|02Your opponents lance pierces armor.");
    DoorWriteLn("|07Your Noble, badly injured, swears loyalty to " + C.DefenderName + "!|07");
    TakeFrom(a.Nobles, 1);
    AddTo(d.Nobles, 1);
    C.Feed("|02" + ts + " |03Your Noble Won, the opponents noble swears loyalty to you!");
  }
  C.News("|02" + ts + " |06" + C.AttackerName + " jousted " + C.DefenderName + ".");
  return true;
}
