/*
 * Works out spy missions and jousts as TCombatOutcomes. A spy mission gets the item's title, the
 * defender's figure as a sentence and its risk from SpyItem, then one draw decides whether the
 * figure is shown or the spy is caught; no figure changes either way. A joust checks both sides'
 * nobles, then one draw moves one noble between them.
 */
#include "combat/spy_rules.h"

#include <string>

#include "platform/text.h"

namespace {

struct TSpyItem {
  std::string Title;
  std::string Info;
  // The spy is caught when the draw is below this, so higher values are riskier.
  int32_t Risk;
};

TSpyItem SpyItem(char AKey, const std::string& AName, const TVarkandPlayer& D) {
  const TVarkandStats& s = D.Stats;
  auto has = [&](int64_t AValue, const char* AWhat) {
    return AName + " has " + std::to_string(AValue) + AWhat;
  };
  // Any key outside '0' to '8', not only '9', falls to the markets item.
  switch (AKey) {
    case '0':
      // Only the first six characters of LastPlay are shown.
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
      // Palace is held in tenths and printed with a trailing "0": a level of 7 reads "70%
      // complete".
      return {"Palace", AName + "'s palace is " + std::to_string(s.Palace) + "0% complete.", 3};
    case '7':
      return {"Shipyards", has(s.Shipyards, " shipyards."), 3};
    case '8':
      return {"Mills", has(s.Mills, " mills."), 3};
    default:
      return {"Markets", has(s.Markets, " markets."), 3};
  }
}

}  // namespace

TCombatOutcome ResolveSpying(const TCombatSides& S, char AItem, const TDraw& ADraw) {
  TCombatOutcome o(S);
  const TSpyItem item = SpyItem(AItem, S.DefenderName, S.Defender);
  // One draw per mission, taken even for a risk of 0.
  const int64_t roll = ADraw.Random(9);
  o.Show();
  if (item.Risk <= roll) {
    o.Show("|0F" + item.Title);
    o.Show("|07" + item.Info);
    return o;
  }
  // Being caught changes no figures; it leaves a news line and a feed line telling the defender.
  o.Show("|0CYou were caught.  |06Your spy was executed!|07");
  const std::string& ts = S.Timestamp;
  o.News("|02" + ts + " |06" + S.AttackerName + " was caught spying on " + S.DefenderName + "!");
  o.Feed("|02" + ts + " |03You killed a spy sent by " + S.AttackerName + ".");
  return o;
}

TCombatOutcome ResolveJoust(const TCombatSides& S, const TDraw& ADraw) {
  TCombatOutcome o(S);
  TVarkandStats& a = o.Attacker;
  TVarkandStats& d = o.Defender;
  o.Show();
  o.Show("|0EJoust Enemy Nobles|07");
  o.Show();
  // The defender is checked first, so a defender with under five nobles is refused even when the
  // attacker has none; neither refusal draws.
  if (d.Nobles < 5) {
    o.Show("|06The enemy does not have enough nobles to joust!|07");
    return o;
  }
  if (a.Nobles < 1) {
    o.Show("|06You have no nobles to send into the joust!|07");
    return o;
  }
  o.Fought = true;
  const std::string& ts = S.Timestamp;
  o.Show("|02Your Noble mounts his mighty steed and takes his lance...|06");
  o.Show();
  // One draw picks the winner; the feed lines speak from the defender's side, so "Lost" is written
  // when the attacker wins.
  if (ADraw.Random(2) == 0) {
    o.Show("|02Your Nobles lance knocks the opponent to the ground.");
    o.Show("|07He gets up and swears loyalty to you!|07");
    TakeFrom(d.Nobles, 1);
    AddTo(a.Nobles, 1);
    o.Feed("|02" + ts + " |03Your Noble Lost, he swears loyalty to " + S.AttackerName + "!");
  } else {
    o.Show("|02Your opponents lance pierces armor.");
    o.Show("|07Your Noble, badly injured, swears loyalty to " + S.DefenderName + "!|07");
    TakeFrom(a.Nobles, 1);
    AddTo(d.Nobles, 1);
    o.Feed("|02" + ts + " |03Your Noble Won, the opponents noble swears loyalty to you!");
  }
  o.News("|02" + ts + " |06" + S.AttackerName + " jousted " + S.DefenderName + ".");
  return o;
}
