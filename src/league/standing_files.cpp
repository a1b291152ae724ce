/*
 * Keeps standings on disk: each board's held standing, the league's merged one, and parts of split
 * standings waiting in the parts directory until their set is whole. ApplyStandingPart takes one
 * received part. It drops the part if it is not newer than what is held or arriving, stores it
 * while numbers are missing, and once the set is whole writes the assembled standing and removes
 * the parts. MergeStandings joins the held board standings into the league's. It writes a new
 * stamp only when the realms differ. File writes and removals go through TLeagueChanges's PutFile
 * and RemoveFile, and log lines are added to it.
 */
#include "league/standing_files.h"

#include <algorithm>
#include <set>
#include <unordered_set>

#include "league/packet_files.h"
#include "league/packet_id.h"
#include "platform/file_info.h"
#include "platform/files.h"

namespace {

// A part waiting in league/parts/, as its file name tells.
struct TWaitingPart {
  int64_t Stamp = 0;
  int32_t Part = 0;
  int32_t Parts = 0;
  std::string Path;
};

// A part's name is the board's link box name, then stamp, part and count: part 2 of 3 of stamp 100
// ends in ".100.2.3".
std::string PartFileName(int32_t ABoard, int64_t AStamp, int32_t APart, int32_t AParts) {
  return LinkBoxName(ABoard) + "." + std::to_string(AStamp) + "." + std::to_string(APart) + "." +
         std::to_string(AParts);
}

std::string PartPath(const TLeagueDirs& ADirs, const TStandingPart& APart) {
  return JoinPath(ADirs.Parts(), PartFileName(APart.Board, APart.Stamp, APart.Part, APart.Parts));
}

// The numbers of "<stamp>.<part>.<parts>", or false.
bool ReadPartNumbers(const std::string& AText, TWaitingPart& APart) {
  const size_t first = AText.find('.');
  // Fewer than two dots is refused. Everything after the second dot, any further dots included, is
  // read as the part count.
  const size_t second = first == std::string::npos ? first : AText.find('.', first + 1);
  if (second == std::string::npos) return false;
  const auto stamp = ParsePlainNumber(AText.substr(0, first), 0, kMaxStandingStamp);
  const auto parts = ParsePlainNumber(AText.substr(second + 1), 1, kMaxStandingParts);
  if (!stamp || !parts) return false;
  // The part number is bounded by the count just read, so a part outside its set never enters the
  // waiting list.
  const auto part = ParsePlainNumber(AText.substr(first + 1, second - first - 1), 1, *parts);
  if (!part) return false;
  APart = {*stamp, static_cast<int32_t>(*part), static_cast<int32_t>(*parts), ""};
  return true;
}

// The parts of board ABoard's standings waiting in league/parts/. A parts
// directory that is not there yet holds none; names of other boards or not
// made here are left alone.
std::vector<TWaitingPart> WaitingParts(const TLeagueDirs& ADirs, int32_t ABoard) {
  std::vector<std::string> names;
  if (!ListNames(ADirs.Parts(), names)) return {};
  const std::string prefix = LinkBoxName(ABoard) + ".";
  std::vector<TWaitingPart> parts;
  for (const std::string& name : names) {
    TWaitingPart part;
    if (!name.starts_with(prefix) || !ReadPartNumbers(name.substr(prefix.size()), part)) continue;
    // Only names PartFileName rebuilds exactly are taken, so any other spelling of the same
    // numbers is left alone.
    if (PartFileName(ABoard, part.Stamp, part.Part, part.Parts) != name) continue;
    part.Path = JoinPath(ADirs.Parts(), name);
    parts.push_back(std::move(part));
  }
  return parts;
}

std::string BoardText(int32_t ABoard) {
  return ABoard == kLeagueStandingBoard ? "the league" : "board " + std::to_string(ABoard);
}

std::string StandingText(int32_t ABoard, int64_t AStamp) {
  return "the standing of " + BoardText(ABoard) + " of " + UtcTimeText(AStamp);
}

// Logs what a standing file's reading left out.
void LogFileProblem(const std::string& APath, const TStandingFile& AFile,
                    TLeagueChanges& AChanges) {
  if (AFile.Problem.empty()) return;
  std::string line = APath + ": " + AFile.Problem;
  if (AFile.Skipped > 0) line += " (" + std::to_string(AFile.Skipped) + " damaged lines skipped)";
  AChanges.LogLines.push_back(line);
}

// The stamp of the standing held for the part's board; nothing when none is
// held (or its file cannot be read: the new one replaces it).
std::optional<int64_t> HeldStamp(const TLeagueDirs& ADirs, int32_t ABoard,
                                 TLeagueChanges& AChanges) {
  const std::string path = HeldStandingPath(ADirs, ABoard);
  const TStandingFile held = ReadStandingFile(path);
  LogFileProblem(path, held, AChanges);
  if (!held.Present) return std::nullopt;
  return held.Standing.Stamp;
}

// The whole standing from its parts: APart and the others waiting in
// AWaiting (every other number of its set is there). False, with the log
// told why, when a waiting part cannot be read whole.
bool AssembleParts(const TStandingPart& APart, const std::vector<TWaitingPart>& AWaiting,
                   TStanding& AStanding, TLeagueChanges& AChanges) {
  std::vector<const TWaitingPart*> byNumber(static_cast<size_t>(APart.Parts) + 1, nullptr);
  for (const TWaitingPart& waiting : AWaiting)
    byNumber[static_cast<size_t>(waiting.Part)] = &waiting;
  AStanding = {APart.Board, APart.Stamp, {}};
  for (int32_t number = 1; number <= APart.Parts; ++number) {
    if (number == APart.Part) {
      AStanding.Realms.insert(AStanding.Realms.end(), APart.Realms.begin(), APart.Realms.end());
      continue;
    }
    // Every slot but APart.Part is set. The caller passes only waiting parts with the same stamp
    // and count, whose distinct names give distinct numbers, and there are Parts - 1 of them.
    const std::string& path = byNumber[static_cast<size_t>(number)]->Path;
    TStandingFile file = ReadStandingFile(path);
    // A part file with any damaged line is refused as well, since its realms would be incomplete.
    // It is removed and the caller stores the arriving part, so the set waits for that number
    // again.
    if (!file.Present || file.Skipped > 0) {
      LogFileProblem(path, file, AChanges);
      AChanges.RemoveFile(path);
      return false;
    }
    auto& realms = file.Standing.Realms;
    AStanding.Realms.insert(AStanding.Realms.end(), std::make_move_iterator(realms.begin()),
                            std::make_move_iterator(realms.end()));
  }
  return true;
}

bool BeforeInStanding(const TStandingEntry& A, const TStandingEntry& B) {
  // Most acres first; ties go to the lower board number, then to the name in byte order.
  if (A.Acres != B.Acres) return A.Acres > B.Acres;
  if (A.Board != B.Board) return A.Board < B.Board;
  return A.Name < B.Name;
}

// The realms held for the boards of ABoards, each board once.
std::vector<TStandingEntry> HeldRealms(const TLeagueDirs& ADirs,
                                       const std::vector<int32_t>& ABoards,
                                       TLeagueChanges& AChanges) {
  std::vector<TStandingEntry> realms;
  std::set<int32_t> seen;
  for (int32_t board : ABoards) {
    // Numbers IsBoardNumber refuses and repeats in ABoards are skipped, so no board's realms are
    // counted twice.
    if (!IsBoardNumber(board) || !seen.insert(board).second) continue;
    const std::string path = HeldStandingPath(ADirs, board);
    TStandingFile file = ReadStandingFile(path);
    LogFileProblem(path, file, AChanges);
    if (!file.Present) continue;
    // A file under one board's name that holds another board's standing is logged and not merged.
    if (file.Standing.Board != board) {
      AChanges.LogLines.push_back(path + ": holds the standing of " +
                                  BoardText(file.Standing.Board) + "; left out");
      continue;
    }
    auto& held = file.Standing.Realms;
    realms.insert(realms.end(), std::make_move_iterator(held.begin()),
                  std::make_move_iterator(held.end()));
  }
  std::sort(realms.begin(), realms.end(), BeforeInStanding);
  return realms;
}

}  // namespace

std::string HeldStandingPath(const TLeagueDirs& ADirs, int32_t ABoard) {
  // Board 0's merged standing is kept apart from the boards' own standings in the standings
  // directory.
  if (ABoard == kLeagueStandingBoard) return ADirs.Standing();
  return JoinPath(ADirs.Standings(), LinkBoxName(ABoard));
}

namespace {

// A standing file's text: its header (the STANDING record), then a REALM
// record a line.
std::string StandingText(const TRecord& AHeader, int32_t ABoard,
                         const std::vector<TStandingEntry>& ARealms) {
  const bool withBoard = ABoard == kLeagueStandingBoard;
  std::string text = RecordLine(AHeader);
  text.reserve(text.size() + ARealms.size() * 48);
  text += '\n';
  for (const TStandingEntry& entry : ARealms) {
    text += RecordLine(RealmRecord(entry, withBoard));
    text += '\n';
  }
  return text;
}

}  // namespace

std::string StandingPartFileText(const TStandingPart& APart) {
  return StandingText(StandingRecord(APart.Board, APart.Stamp, APart.Part, APart.Parts),
                      APart.Board, APart.Realms);
}

std::string StandingFileText(const TStanding& AStanding) {
  return StandingText(StandingRecord(AStanding.Board, AStanding.Stamp, 1, 1), AStanding.Board,
                      AStanding.Realms);
}

TStandingFile ReadStandingFile(const std::string& APath) {
  TStandingFile file;
  // A missing file is not a problem: Present stays false and Problem empty.
  if (!FileExists(APath)) return file;
  std::vector<std::string> lines;
  try {
    lines = SplitLines(ReadFileBytes(APath));
  } catch (const EFileError& e) {
    file.Problem = e.what();
    return file;
  }
  const TRecordRead header =
      lines.empty() ? TRecordRead{std::nullopt, "empty"} : ParseRecordLine(lines.front());
  // A first line of any other kind is refused. Its reading error, or the line's parse error,
  // becomes the file's problem.
  file.Problem = header.Record ? ReadStandingHeader(*header.Record, file.Standing) : header.Error;
  if (!file.Problem.empty()) {
    file.Problem = "no standing: " + file.Problem;
    return file;
  }
  file.Present = true;
  file.Standing.Realms.reserve(lines.size() - 1);
  for (size_t i = 1; i < lines.size(); ++i) {
    const TRecordRead line = ParseRecordLine(lines[i]);
    TStandingEntry entry;
    std::string problem =
        line.Record ? ReadRealm(*line.Record, file.Standing.Board, entry) : line.Error;
    if (problem.empty()) {
      file.Standing.Realms.push_back(std::move(entry));
    } else if (file.Skipped++ == 0) {
      file.Problem = "line " + std::to_string(i + 1) + ": " + problem;
    }
  }
  return file;
}

void ApplyStandingPart(const TLeagueDirs& ADirs, const TStandingPart& APart,
                       TLeagueChanges& AChanges) {
  const std::optional<int64_t> held = HeldStamp(ADirs, APart.Board, AChanges);
  std::vector<TWaitingPart> waiting = WaitingParts(ADirs, APart.Board);
  // With nothing held, no part is stale. Otherwise its stamp must be strictly newer.
  const bool stale = held && APart.Stamp <= *held;
  // A waiting part with a later stamp means a newer standing is already arriving, so this one is
  // dropped.
  const bool overtaken = std::any_of(waiting.begin(), waiting.end(),
                                     [&](const TWaitingPart& w) { return w.Stamp > APart.Stamp; });
  if (stale || overtaken) {
    AChanges.LogLines.push_back(StandingText(APart.Board, APart.Stamp) +
                                (stale ? " is not newer than the one held: dropped"
                                       : " is older than one arriving: dropped"));
    // Waiting parts not newer than the held standing are removed, since they would be dropped when
    // they complete. With nothing held, none are removed.
    for (const TWaitingPart& w : waiting) {
      if (held && w.Stamp <= *held) AChanges.RemoveFile(w.Path);
    }
    return;
  }
  // Parts of other sets of this board are older (or a different split of
  // this stamp): the arriving standing supersedes them.
  std::vector<TWaitingPart> sameSet;
  bool keptAlready = false;  // this very part arrived before
  for (TWaitingPart& w : waiting) {
    const bool same = w.Stamp == APart.Stamp && w.Parts == APart.Parts;
    if (!same) {
      AChanges.RemoveFile(w.Path);
    } else if (w.Part == APart.Part) {
      keptAlready = true;
    } else {
      sameSet.push_back(std::move(w));
    }
  }
  // The other parts are distinct numbers of the set, so it is whole exactly when there are Parts -
  // 1 of them. For 3 parts with part 2 arriving and parts 1 and 3 waiting, 2 + 1 is not below 3,
  // so the standing is assembled. With only part 1 waiting, the part is stored.
  if (sameSet.size() + 1 < static_cast<size_t>(APart.Parts)) {
    AChanges.PutFile(PartPath(ADirs, APart), StandingPartFileText(APart));
    return;
  }
  TStanding whole;
  if (!AssembleParts(APart, sameSet, whole, AChanges)) {
    // AssembleParts has removed the unreadable part. This one is kept so the set can complete once
    // that number arrives again.
    AChanges.PutFile(PartPath(ADirs, APart), StandingPartFileText(APart));
    return;
  }
  AChanges.PutFile(HeldStandingPath(ADirs, APart.Board), StandingFileText(whole));
  for (const TWaitingPart& w : sameSet) AChanges.RemoveFile(w.Path);
  // This part's earlier copy is removed only if one was stored; a first arrival was never written.
  if (keptAlready) AChanges.RemoveFile(PartPath(ADirs, APart));
  AChanges.LogLines.push_back(StandingText(APart.Board, APart.Stamp) + " replaces the one held (" +
                              std::to_string(whole.Realms.size()) + " realms)");
}

TStandingMerge MergeStandings(const TLeagueDirs& ADirs, const std::vector<int32_t>& ABoards,
                              int64_t AStamp, TLeagueChanges& AChanges) {
  TStandingMerge merge;
  merge.Standing.Board = kLeagueStandingBoard;
  merge.Standing.Realms = HeldRealms(ADirs, ABoards, AChanges);
  const std::string path = ADirs.Standing();
  const TStandingFile held = ReadStandingFile(path);
  LogFileProblem(path, held, AChanges);
  // The held league standing is kept, stamp and all, only when it read without damage and its
  // realms equal the merge entry for entry, order included. HeldRealms sorts them so the order is
  // comparable.
  if (held.Present && held.Skipped == 0 && held.Standing.Realms == merge.Standing.Realms) {
    merge.Standing.Stamp = held.Standing.Stamp;
    return merge;
  }
  merge.Changed = true;
  // The new stamp rises above the held one even if AStamp lags, since ApplyStandingPart drops any
  // standing not newer than the one held. Held 100 with AStamp 90 gives 101.
  merge.Standing.Stamp = held.Present ? std::max(AStamp, held.Standing.Stamp + 1) : AStamp;
  // Held to kMaxStandingStamp, the largest stamp ReadStandingHeader accepts.
  merge.Standing.Stamp = std::min(merge.Standing.Stamp, kMaxStandingStamp);
  AChanges.PutFile(path, StandingFileText(merge.Standing));
  return merge;
}
