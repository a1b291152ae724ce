#include "rules/record_store.h"

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/files.h"
#include "platform/text.h"
#include "rules/commit_journal.h"
#include "rules/names.h"

namespace {

template <typename T>
T Changed(const T& ABase, const T& AFile, const T& AMine) {
  return AMine != ABase ? AMine : AFile;
}

int64_t MergeStat(TMergeKind AKind, int64_t ABase, int64_t AFile, int64_t AMine) {
  if (AKind == TMergeKind::Setting) return Changed(ABase, AFile, AMine);
  const int64_t merged = Saturated(TWideFigure{AFile} + AMine - ABase);
  if (AKind == TMergeKind::Quantity || merged >= 0) return merged;
  return std::max(merged, std::min({int64_t{0}, AFile, AMine}));
}

// A whole number as the stats line writes it.
bool IsWholeNumber(const std::string& AToken) {
  // TokenToInt64 gives its default only for text that is not a number.
  return TokenToInt64(AToken, 0) == TokenToInt64(AToken, 1);
}

bool ParseStrictStats(const std::string& ALine, TVarkandStats& AStats) {
  int32_t pos = 1;
  for (int32_t i = kFirstStatIndex; i <= kLastStatIndex; ++i) {
    const std::string token = NextToken(ALine, pos);
    if (token.empty() || !IsWholeNumber(token)) return false;
    SetStatByIndex(AStats, i, TokenToInt64(token, 0));
  }
  return true;
}

// What a save writes for ARecord when the file holds AFile.
TVarkandPlayer Resolved(const TPlayerRecord& ARecord, const TVarkandPlayer& AFile) {
  return ARecord.Rebuilt ? ARecord.P : MergeRecords(ARecord.Base, AFile, ARecord.P);
}

void Settle(TPlayerRecord& ARecord, const TVarkandPlayer& AWritten) {
  ARecord.P = AWritten;
  ARecord.Base = AWritten;
  ARecord.Rebuilt = false;
}

// Takes in AFile read now: own unsaved changes stay on top of it.
void TakeIn(TPlayerRecord& ARecord, const TVarkandPlayer& AFile) {
  if (!ARecord.Rebuilt) ARecord.P = MergeRecords(ARecord.Base, AFile, ARecord.P);
  ARecord.Base = AFile;
}

TRecordResult Failure(TRecordStatus AStatus, const std::string& AName, std::string AMessage) {
  return {AStatus, std::move(AMessage), AName};
}

// A name that makes no file name of its own ("", "." or ".."): the players
// directory or its parent would stand in its place.
bool NamesNoFile(const std::string& AName) {
  return NormalizePlayerName(AName).find_first_not_of('.') == std::string::npos;
}

// Something other than a player file where AName's file would be (a
// directory, say): the file is there but cannot be read.
bool SomethingElseAt(const std::string& APath, const std::string& AName) {
  return !NamesNoFile(AName) && SomethingAt(APath);
}

// Reads and parses AName's file in ADir; AContent, when given, gets its bytes.
TRecordResult ReadPlayerFile(const std::string& ADir, const std::string& AName,
                             TVarkandPlayer& AFile, std::string* AContent = nullptr) {
  const std::string path = PlayerFileName(ADir, AName);
  if (!FileExists(path)) {
    if (SomethingElseAt(path, AName)) {
      return Failure(TRecordStatus::Failed, AName, path + ": not a regular file");
    }
    return Failure(TRecordStatus::Missing, AName, path + ": no such player file");
  }
  std::string content;
  try {
    content = ReadFileBytes(path);
  } catch (const EFileError& e) {
    return Failure(TRecordStatus::Failed, AName, e.what());
  }
  AFile = TVarkandPlayer();
  AFile.Name = AName;
  if (!ParsePlayerFile(content, AFile)) {
    return Failure(TRecordStatus::Unreadable, AName,
                   path + ": not a player file (four lines and 37 numbers)");
  }
  if (AContent) *AContent = std::move(content);
  return {};
}

// The content written and flushed beside APath; none when that failed (a save
// under the lock then writes, or reports why it cannot).
std::unique_ptr<TStagedReplacement> StagedOrNone(const std::string& APath,
                                                 const std::string& AContent) {
  try {
    return std::make_unique<TStagedReplacement>(APath, AContent);
  } catch (const EFileError&) {
    return nullptr;
  }
}

// Puts AName's staged file in place.
TRecordResult Commit(TStagedReplacement& AStaged, const std::string& AName) {
  try {
    AStaged.Commit();
  } catch (const EFileError& e) {
    return Failure(TRecordStatus::Failed, AName, e.what());
  }
  return {};
}

// APlayer's new file written and flushed beside its file, under the lock.
TRecordResult StageFile(const std::string& ADir, const TVarkandPlayer& APlayer,
                        std::unique_ptr<TStagedReplacement>& AStaged) {
  try {
    AStaged = std::make_unique<TStagedReplacement>(PlayerFileName(ADir, APlayer.Name),
                                                   PlayerFileText(APlayer));
  } catch (const EFileError& e) {
    return Failure(TRecordStatus::Failed, APlayer.Name, e.what());
  }
  return {};
}

// Carries out a commit of several files; a failure is put on AName's file.
TRecordResult Apply(TCommit& ACommit, const std::string& AName) {
  try {
    ACommit.Apply();
  } catch (const EFileError& e) {
    return Failure(TRecordStatus::Failed, AName, e.what());
  }
  return {};
}

// A save made ready before the lock is taken: what the file held when it was
// read, and the merged record, written and flushed beside the file.
struct TStagedSave {
  TPlayerRecord* Record = nullptr;
  std::string Path;
  std::string Seen;
  TVarkandPlayer Out;
  std::unique_ptr<TStagedReplacement> File;
};

bool Stage(const std::string& ADir, TPlayerRecord& ARecord, TStagedSave& AStage) {
  AStage.Record = &ARecord;
  AStage.Path = PlayerFileName(ADir, ARecord.P.Name);
  TVarkandPlayer file;
  if (!ReadPlayerFile(ADir, ARecord.P.Name, file, &AStage.Seen).Ok()) return false;
  AStage.Out = Resolved(ARecord, file);
  AStage.File = StagedOrNone(AStage.Path, PlayerFileText(AStage.Out));
  return AStage.File != nullptr;
}

// The file's bytes now; none when it cannot be read.
std::optional<std::string> CurrentBytes(const std::string& APath) {
  try {
    return ReadFileBytes(APath);
  } catch (const EFileError&) {
    return std::nullopt;
  }
}

// Saves the records of different files with the slow part, the writing and
// the disk flush, done before the lock is taken: the lock is held to check
// that every file still holds what its merge read and to rename the new files
// into place, as one commit. False when that cannot be done (a file changed,
// went or could not be read or written meanwhile): then nothing was written,
// and the caller saves under the lock, which merges again or reports what is
// wrong.
bool SaveStaged(const std::string& ADir, std::initializer_list<TPlayerRecord*> ARecords,
                TRecordResult& AResult) {
  std::vector<TStagedSave> stages(ARecords.size());
  size_t i = 0;
  for (TPlayerRecord* record : ARecords) {
    if (!Stage(ADir, *record, stages[i++])) return false;
  }
  TPlayersLock lock(ADir);
  for (const TStagedSave& stage : stages) {
    if (CurrentBytes(stage.Path) != stage.Seen) return false;
  }
  TCommit commit(ADir);
  for (TStagedSave& stage : stages) commit.Put(stage.Record->P.Name, *stage.File);
  AResult = Apply(commit, stages.front().Record->P.Name);
  if (!AResult.Ok()) return true;
  for (TStagedSave& stage : stages) Settle(*stage.Record, stage.Out);
  return true;
}

}  // namespace

bool TRecordResult::Concerns(const std::string& AName) const {
  return !Ok() && SharePlayerFile(Name, AName);
}

TListedRuler LoadListedRuler(const std::string& APlayersDir, const std::string& AName) {
  TPlayerRecord record;
  const TRecordResult result = TRecordStore(APlayersDir).Load(AName, record);
  TListedRuler ruler;
  ruler.Loaded = result.Ok();
  ruler.NoFile = result.Status == TRecordStatus::Missing;
  if (ruler.Loaded) ruler.P = record.P;
  return ruler;
}

TVarkandPlayer MergeRecords(const TVarkandPlayer& ABase, const TVarkandPlayer& AFile,
                            const TVarkandPlayer& AMine) {
  TVarkandPlayer out;
  out.Name = Changed(ABase.Name, AFile.Name, AMine.Name);
  out.FirstPlay = Changed(ABase.FirstPlay, AFile.FirstPlay, AMine.FirstPlay);
  out.LastPlay = Changed(ABase.LastPlay, AFile.LastPlay, AMine.LastPlay);
  out.LastTime = Changed(ABase.LastTime, AFile.LastTime, AMine.LastTime);
  for (int32_t i = kFirstStatIndex; i <= kLastStatIndex; ++i) {
    const int64_t merged =
        MergeStat(StatMergeKind(i), GetStatByIndex(ABase.Stats, i),
                  GetStatByIndex(AFile.Stats, i), GetStatByIndex(AMine.Stats, i));
    SetStatByIndex(out.Stats, i, merged);
  }
  return out;
}

bool ParsePlayerFile(const std::string& AContent, TVarkandPlayer& APlayer) {
  const std::vector<std::string> lines = SplitLines(AContent);
  if (lines.size() < 4 || !ParseStrictStats(lines[3], APlayer.Stats)) return false;
  APlayer.FirstPlay = lines[0];
  APlayer.LastPlay = lines[1];
  APlayer.LastTime = lines[2];
  return true;
}

TRecordStore::TRecordStore(std::string APlayersDir) : FPlayersDir(std::move(APlayersDir)) {}

TRecordResult ReadRecordLocked(const std::string& APlayersDir, const std::string& AName,
                               TVarkandPlayer& APlayer) {
  return ReadPlayerFile(APlayersDir, AName, APlayer);
}

TRecordResult TRecordStore::ReadFile(const std::string& AName, TVarkandPlayer& AFile) const {
  return ReadPlayerFile(FPlayersDir, AName, AFile);
}

TRecordResult TRecordStore::WriteFile(const TVarkandPlayer& APlayer) const {
  try {
    SavePlayer(FPlayersDir, APlayer);
  } catch (const EVrkPlayerError& e) {
    return Failure(TRecordStatus::Failed, APlayer.Name, e.what());
  }
  return {};
}

TRecordResult TRecordStore::Load(const std::string& AName, TPlayerRecord& ARecord) const {
  TPlayersLock lock(FPlayersDir);
  TVarkandPlayer file;
  TRecordResult result = ReadFile(AName, file);
  if (result.Ok()) Settle(ARecord, file);
  return result;
}

TRecordResult TRecordStore::Save(TPlayerRecord& ARecord) const {
  TRecordResult result;
  if (SaveStaged(FPlayersDir, {&ARecord}, result)) return result;
  TPlayersLock lock(FPlayersDir);
  TVarkandPlayer file;
  result = ReadFile(ARecord.P.Name, file);
  if (!result.Ok()) return result;
  const TVarkandPlayer out = Resolved(ARecord, file);
  result = WriteFile(out);
  if (result.Ok()) Settle(ARecord, out);
  return result;
}

TRecordResult TRecordStore::Refresh(TPlayerRecord& ARecord) const {
  TPlayersLock lock(FPlayersDir);
  TVarkandPlayer file;
  TRecordResult result = ReadFile(ARecord.P.Name, file);
  if (result.Ok()) TakeIn(ARecord, file);
  return result;
}

TRecordResult TRecordStore::Create(TPlayerRecord& ARecord, bool& ACreated) const {
  ACreated = false;
  // The new file is written and flushed before the lock is taken, as a save's.
  const std::string path = PlayerFileName(FPlayersDir, ARecord.P.Name);
  std::unique_ptr<TStagedReplacement> staged;
  if (!SomethingAt(path)) staged = StagedOrNone(path, PlayerFileText(ARecord.P));
  TPlayersLock lock(FPlayersDir);
  TVarkandPlayer file;
  TRecordResult result = ReadFile(ARecord.P.Name, file);
  if (result.Ok()) {
    Settle(ARecord, file);
    return result;
  }
  if (result.Status != TRecordStatus::Missing) return result;
  result = staged ? Commit(*staged, ARecord.P.Name) : WriteFile(ARecord.P);
  if (!result.Ok()) return result;
  Settle(ARecord, ARecord.P);
  ACreated = true;
  return result;
}

TRecordResult TRecordStore::Update(TPlayerRecord& ARecord,
                                   const std::function<void(TVarkandPlayer&)>& AChange) const {
  TPlayersLock lock(FPlayersDir);
  TVarkandPlayer file;
  TRecordResult result = ReadFile(ARecord.P.Name, file);
  if (!result.Ok()) return result;
  AChange(file);
  result = WriteFile(file);
  if (result.Ok()) TakeIn(ARecord, file);
  return result;
}

TRecordResult TRecordStore::Delete(const std::string& AName) const {
  TPlayersLock lock(FPlayersDir);
  const std::string path = PlayerFileName(FPlayersDir, AName);
  if (!FileExists(path)) {
    if (SomethingElseAt(path, AName)) {
      return Failure(TRecordStatus::Failed, AName, path + ": not a regular file");
    }
    return Failure(TRecordStatus::Missing, AName, path + ": no such player file");
  }
  try {
    DeleteFile(path);
  } catch (const EFileError& e) {
    return Failure(TRecordStatus::Failed, AName, e.what());
  }
  return {};
}

TRecordResult TRecordStore::SavePair(TPlayerRecord& AFirst, TPlayerRecord& ASecond) const {
  const bool same = SharePlayerFile(AFirst.P.Name, ASecond.P.Name);
  TRecordResult result;
  if (!same && SaveStaged(FPlayersDir, {&AFirst, &ASecond}, result)) return result;
  TPlayersLock lock(FPlayersDir);
  TVarkandPlayer firstFile, secondFile;
  result = ReadFile(AFirst.P.Name, firstFile);
  if (result.Ok()) result = ReadFile(ASecond.P.Name, secondFile);
  if (!result.Ok()) return result;

  const TVarkandPlayer firstOut = Resolved(AFirst, firstFile);
  const TVarkandPlayer secondOut = Resolved(ASecond, same ? firstOut : secondFile);
  if (same) {
    result = WriteFile(secondOut);
    if (!result.Ok()) return result;
    Settle(AFirst, secondOut);
    Settle(ASecond, secondOut);
    return result;
  }
  std::unique_ptr<TStagedReplacement> first, second;
  result = StageFile(FPlayersDir, firstOut, first);
  if (result.Ok()) result = StageFile(FPlayersDir, secondOut, second);
  if (!result.Ok()) return result;
  TCommit commit(FPlayersDir);
  commit.Put(AFirst.P.Name, *first);
  commit.Put(ASecond.P.Name, *second);
  result = Apply(commit, AFirst.P.Name);
  if (!result.Ok()) return result;
  Settle(AFirst, firstOut);
  Settle(ASecond, secondOut);
  return result;
}

TRecordResult TRecordStore::SaveAndRemove(TPlayerRecord& AKept, const std::string& ARemoved,
                                          const std::string& ADataDir) const {
  TPlayersLock lock(FPlayersDir);
  TVarkandPlayer keptFile, removedFile;
  TRecordResult result = ReadFile(AKept.P.Name, keptFile);
  if (result.Ok()) result = ReadFile(ARemoved, removedFile);
  if (!result.Ok()) return result;
  return SaveInCommit(AKept, keptFile, [&](TCommit& ACommit) {
    ACommit.Remove(ARemoved);
    ACommit.Unroster(ADataDir, ARemoved);
  });
}

TRecordResult TRecordStore::SaveWithFiles(TPlayerRecord& ARecord,
                                          const std::function<TFileWrites()>& AFiles) const {
  TPlayersLock lock(FPlayersDir);
  TVarkandPlayer file;
  const TRecordResult result = ReadFile(ARecord.P.Name, file);
  if (!result.Ok()) return result;
  std::vector<std::unique_ptr<TStagedReplacement>> staged;
  return SaveInCommit(ARecord, file, [&](TCommit& ACommit) {
    for (const auto& [path, content] : AFiles()) {
      staged.push_back(std::make_unique<TStagedReplacement>(path, content));
      ACommit.PutFile(path, *staged.back());
    }
  });
}

TRecordResult TRecordStore::SaveInCommit(TPlayerRecord& ARecord, const TVarkandPlayer& AFile,
                                         const std::function<void(TCommit&)>& AMore) const {
  const TVarkandPlayer out = Resolved(ARecord, AFile);
  std::unique_ptr<TStagedReplacement> staged;
  TRecordResult result = StageFile(FPlayersDir, out, staged);
  if (!result.Ok()) return result;
  TCommit commit(FPlayersDir);
  commit.Put(ARecord.P.Name, *staged);
  try {
    AMore(commit);
  } catch (const EFileError& e) {
    return Failure(TRecordStatus::Failed, ARecord.P.Name, e.what());
  }
  result = Apply(commit, ARecord.P.Name);
  if (result.Ok()) Settle(ARecord, out);
  return result;
}
