/*
 * Runs one visit to the gambling tables. DoGambling turns away rich realms and callers who already
 * reached their win limit, then lets a TGamblingVisit play bets until PlayOneBet returns false,
 * and closes with Leave. The visit changes the player's money through a reference, counts wins
 * into the caller's counter, keeps the visit's net profit, and calls ASave after every settled bet
 * and on leaving.
 */
#include "community/gamble.h"

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/text.h"
#include "rules/names.h"
#include "rules/news.h"

namespace {

// A failed log write never stops the game; the bet counts all the same, and
// the sysop finds the failure in the error log.
void AppendToGambleLog(TCall& ACall, const std::string& AMsg) {
  AppendOrReport(ACall.DataPath(kGambleLogFile), Timestamp() + "  " + AMsg + "\n");
}

// A typed number; 0 when the text is empty or not one.
int64_t TypedNumber(TCall& ACall, uint8_t AWidth) {
  // AWidth caps how many characters can be typed.
  std::string text =
      ACall.Term.ReadLine(TLineRequest{"", kDoorInputCharsNumeric, 0, AWidth, AWidth, 15});
  ACall.Term.WriteLn();
  return TokenToInt64(text, 0);
}

// The betting of one visit to the tables.
class TGamblingVisit {
 public:
  // FMoney is bound to the player's own money, so every win or loss lands in APlayer; FSave is
  // held by reference, so the function passed in must outlive the visit.
  TGamblingVisit(TCall& ACall, TVarkandPlayer& APlayer, int32_t& AWins,
                 const std::function<void()>& ASave)
      : FCall(ACall), FPlayer(APlayer), FMoney(APlayer.Stats.Money), FWins(AWins), FSave(ASave) {}

  // One pass of the betting loop; false when the betting ends.
  bool PlayOneBet();
  void Leave();

 private:
  bool Win(int64_t ABet, int64_t AOdds, int64_t AHidden);
  void Lose(int64_t ABet, int64_t AOdds, int64_t AHidden);

  TCall& FCall;
  TVarkandPlayer& FPlayer;
  int64_t& FMoney;
  int32_t& FWins;
  const std::function<void()>& FSave;
  // Net result of this visit only, which Leave reports.
  int64_t FProfit = 0;
};

bool TGamblingVisit::PlayOneBet() {
  FCall.Term.WriteLn();
  FCall.Term.WriteLn("|03You have |0F" + Num(FMoney) + "|03 dollars.|07");
  FCall.Term.Write("|06Bet how much |07(|0EReturn|07=|0EQuit|07)|06: |0F");
  int64_t bet = TypedNumber(FCall, 10);
  // An empty, zero or unreadable bet ends the betting.
  if (bet <= 0) return false;
  if (bet > kGambleMaxBet) {
    FCall.Term.WriteLn("|0CGambling bet is limited to 1000 dollars!|07");
    bet = kGambleMaxBet;
  }
  // A bet above the player's money costs nothing and asks again.
  if (FMoney < bet) {
    FCall.Term.WriteLn("|0CThat is more than what you have!|07");
    return true;
  }
  // The odds come from a draw plus 2 and set both the range the caller guesses in and the payout.
  const int64_t odds = FCall.Draw.Random(4) + 2;
  int64_t hidden = FCall.Draw.Random(odds) + 1;
  FCall.Term.Write("|03Pick a number between |071|03 and |07" + Num(odds) + "|03: |0F");
  const int64_t guess = TypedNumber(FCall, 3);
  // An out-of-range guess cancels just this bet, at no cost, and betting goes on.
  if (guess < 1 || guess > odds) {
    FCall.Term.WriteLn("|0CInvalid number. Bet cancelled.|07");
    return true;
  }
  // The house does not always play fair with a right guess.
  if (guess == hidden && FCall.Draw.Random(5) == 0) hidden = FCall.Draw.Random(odds) + 1;
  FCall.Term.WriteLn("|05The number was |0F" + Num(hidden) + "|05.|07");
  if (guess == hidden) return Win(bet, odds, hidden);
  Lose(bet, odds, hidden);
  return true;
}

bool TGamblingVisit::Win(int64_t ABet, int64_t AOdds, int64_t AHidden) {
  // Pays bet times odds without taking the stake: a bet of 100 at 4:1 adds 400.
  const int64_t won = ABet * AOdds;
  AddTo(FMoney, won);
  FProfit += won;
  ++FWins;
  FSave();  // the outcome is told once it stands
  FCall.Term.WriteLn("|06You won |0F" + Num(won) + "|06 dollars!|07");
  AppendToGambleLog(FCall, FPlayer.Name + " won " + Num(won) + " dollars (Odds " + Num(AOdds) +
                               ":1 Num=" + Num(AHidden) + ")");
  // Reaching GambleLimit wins ends the visit; the count stays with the caller, so a later visit in
  // the same call is turned away at the door.
  if (FWins < FPlayer.Stats.GambleLimit) return true;
  FCall.Term.WriteLn();
  FCall.Term.WriteLn("|07The gamblers have had enough of your luck tonight!|07");
  return false;
}

void TGamblingVisit::Lose(int64_t ABet, int64_t AOdds, int64_t AHidden) {
  TakeFrom(FMoney, ABet);
  FProfit -= ABet;
  FSave();  // the outcome is told once it stands
  FCall.Term.WriteLn("|06You lost |0F" + Num(ABet) + "|06 dollars!|07");
  AppendToGambleLog(FCall, FPlayer.Name + " lost " + Num(ABet) + " dollars (Odds " + Num(AOdds) +
                               ":1 Num=" + Num(AHidden) + ")");
}

void TGamblingVisit::Leave() {
  if (FProfit > 0) {
    FCall.Term.WriteLn();
    FCall.Term.WriteLn("|05You walk away with |02" + Num(FProfit) +
                       "|05 more dollars than you had before Gambling!|07");
    AppendToGambleLog(FCall, FPlayer.Name + " leaves with " + Num(FProfit) + " more dollars.");
  } else if (FProfit < 0) {
    FCall.Term.WriteLn();
    FCall.Term.WriteLn("|05You walk away with |0C" + Num(-FProfit) +
                       "|05 less dollars than you had before Gambling!|07");
    AppendToGambleLog(FCall, FPlayer.Name + " leaves with " + Num(-FProfit) + " less dollars.");
  }
  // Saved even when no bet was made.
  FSave();
}

}  // namespace

void DoGambling(TCall& ACall, TVarkandPlayer& APlayer, int32_t& AWinsThisCall,
                const std::function<void()>& ASave) {
  ACall.Term.WriteLn();
  ACall.Term.WriteLn("|06--- Gambling ---|07");
  if (APlayer.Stats.Money > kGambleMaxMoney) {
    ACall.Term.WriteLn("|07You have a lot of money, this makes the other gamblers nervous!");
    ACall.Term.WriteLn("|0DThey will not gamble with you!|07");
    return;
  }
  // The same win limit PlayOneBet checks, so a caller who reached it earlier in the call is
  // refused at once.
  if (AWinsThisCall >= APlayer.Stats.GambleLimit) {
    ACall.Term.WriteLn("|07The other gamblers will not bet with you because of your many wins!|07");
    return;
  }
  TGamblingVisit visit(ACall, APlayer, AWinsThisCall, ASave);
  while (visit.PlayOneBet()) {
  }
  visit.Leave();
}
