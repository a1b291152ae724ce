#include "leaguerun/league_run.h"

#include <malloc.h>

#include "league/packet_files.h"
#include "leaguerun/board_refresh.h"
#include "leaguerun/league_context.h"
#include "leaguerun/league_store.h"
#include "leaguerun/mail_delivery.h"
#include "leaguerun/receive.h"
#include "leaguerun/round_decision.h"
#include "leaguerun/send.h"
#include "leaguerun/standing_share.h"
#include "maint/maint_log.h"
#include "maint/web_publish.h"
#include "platform/clock.h"
#include "platform/file_ops.h"
#include "platform/files.h"
#include "rules/commit_journal.h"

namespace {

// A run reads and writes texts of a megabyte and more (a large standing):
// memory freed is kept for the next text instead of going back to the
// system and faulting in again page by page.
void KeepFreedMemory() {
  mallopt(M_MMAP_THRESHOLD, 64 * 1024 * 1024);
  mallopt(M_TRIM_THRESHOLD, 128 * 1024 * 1024);
}

// The league's web page follows what the run took in.
void PublishLeaguePageWhenDue(const TLeagueRun& ARun, const TReceiveCounts& AIn) {
  if (ARun.WebDir.empty()) return;
  const bool stale = ARun.StandingChanged || AIn.Applied > 0;
  if (!stale && SomethingAt(JoinPath(ARun.WebDir, kLeaguePage.File))) return;
  PublishLeaguePage(TWebRun{ARun.WebDir, ARun.Config, ARun.Dirs, ARun.Settings});
}

void Work(TLeagueRun& ARun) {
  { TPlayersLock finish(ARun.Dirs.Players); }  // a commit a killed run left is finished first
  LoadLeagueState(ARun);
  LoadHeldBoards(ARun);
  LoadKeptPackets(ARun);
  if (ARun.Settings.IsHub()) RefreshBoardList(ARun);
  const TReceiveCounts in = ReceivePackets(ARun);
  ClaimWhenCrowned(ARun);
  if (ARun.Settings.IsHub()) DecideRound(ARun);
  ShareOwnStanding(ARun, in.RecordsChanged);
  if (ARun.Settings.IsHub()) MergeLeagueStanding(ARun);
  WriteLeagueBoardsWhenDue(ARun);
  PublishLeaguePageWhenDue(ARun, in);
  const int packed = PackOutbox(ARun);
  FinishPendingDeliveries(ARun);  // this run's letters, and those a killed run left
  SendAcknowledgementsOwed(ARun);
  SaveLeagueState(ARun);
  const int out = PutOutKeptPackets(ARun);
  SweepRejectedPackets(ARun);
  SweepLeagueLeftovers(ARun);
  MaintLog("Packets applied " + std::to_string(in.Applied) + ", repeats " +
           std::to_string(in.Repeats) + ", forwarded " + std::to_string(in.Forwarded) +
           ", refused " + std::to_string(in.Refused) + ", waiting " + std::to_string(in.Waiting) +
           "; made " + std::to_string(packed) + ", put out " + std::to_string(out) + ".");
}

}  // namespace

bool RunLeagueWork(const TLeagueRunSetup& ASetup) {
  KeepFreedMemory();
  const int32_t errorsBefore = MaintErrorCount();
  TLeagueRun run(ASetup);
  run.StartedAt = EpochSeconds();
  try {
    Work(run);
  } catch (const EFileError& e) {
    MaintLogError(e.what());
  }
  return MaintErrorCount() == errorsBefore;
}
