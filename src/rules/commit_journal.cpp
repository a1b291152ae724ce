#include "rules/commit_journal.h"

#include <sys/stat.h>

#include <exception>
#include <utility>

#include "platform/fs.h"
#include "rules/names.h"
#include "rules/player.h"

namespace {

const std::string kHeader = "Varkand commit journal";
const std::string kEnd = "end";
const std::string kPut = "put";        // name, staged file's name
const std::string kRemove = "remove";  // name, device, inode
const std::string kUnroster = "unroster";  // data directory, name
const std::string kPutFile = "putfile";    // path, staged file's name
const std::string kRemoveFile = "removefile";  // path

struct TJournalStep {
  std::string Kind;
  std::vector<std::string> Fields;
};

std::string JournalPath(const std::string& APlayersDir) {
  return JoinPath(APlayersDir, kCommitJournalFile);
}

size_t FieldsOf(const std::string& AKind) {
  if (AKind == kRemove) return 3;
  return AKind == kRemoveFile ? 1 : 2;
}

bool IsStepKind(const std::string& AKind) {
  return AKind == kPut || AKind == kRemove || AKind == kUnroster || AKind == kPutFile ||
         AKind == kRemoveFile;
}

bool PutsStagedFile(const std::string& AKind) {
  return AKind == kPut || AKind == kPutFile;
}

// A staged file's name: hidden, in the directory of the file it replaces.
bool IsStagedName(const std::string& AName) {
  return !AName.empty() && AName[0] == '.' && AName.find('/') == std::string::npos;
}

std::vector<std::string> SplitTabs(const std::string& ALine) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (size_t tab; (tab = ALine.find('\t', start)) != std::string::npos; start = tab + 1) {
    fields.push_back(ALine.substr(start, tab - start));
  }
  fields.push_back(ALine.substr(start));
  return fields;
}

// The steps of a journal's text; false when it is not a whole journal.
bool ParseJournal(const std::string& AText, std::vector<TJournalStep>& ASteps) {
  const std::vector<std::string> lines = SplitLines(AText);
  if (lines.size() < 2 || lines.front() != kHeader || lines.back() != kEnd) return false;
  for (size_t i = 1; i + 1 < lines.size(); ++i) {
    std::vector<std::string> fields = SplitTabs(lines[i]);
    const std::string kind = fields.front();
    fields.erase(fields.begin());
    if (!IsStepKind(kind) || fields.size() != FieldsOf(kind)) return false;
    if (PutsStagedFile(kind) && !IsStagedName(fields[1])) return false;
    if ((kind == kPutFile || kind == kRemoveFile) && fields[0].empty()) return false;
    ASteps.push_back({kind, std::move(fields)});
  }
  return true;
}

bool JournalLine(const std::string& AKind, const std::vector<std::string>& AFields,
                 std::string& AText) {
  AText += AKind;
  for (const std::string& field : AFields) {
    if (field.find_first_of("\t\r\n") != std::string::npos) return false;
    AText += "\t" + field;
  }
  AText += "\n";
  return true;
}

// The device and inode of the file at APath, as the remove step notes them;
// "0" and "0" when there is none.
std::vector<std::string> IdentityOf(const std::string& APath) {
  struct stat st {};
  if (FileSystem().Stat(APath, st) != 0) return {"0", "0"};
  return {std::to_string(static_cast<unsigned long long>(st.st_dev)),
          std::to_string(static_cast<unsigned long long>(st.st_ino))};
}

void RemoveIfSame(const std::string& APath, const std::string& ADev, const std::string& AIno) {
  const std::vector<std::string> now = IdentityOf(APath);
  if (now[1] != "0" && now[0] == ADev && now[1] == AIno) DeleteFile(APath);
}

// The file a step replaces or removes; "" for a roster step.
std::string FileOfStep(const std::string& APlayersDir, const TJournalStep& AStep) {
  if (AStep.Kind == kPutFile || AStep.Kind == kRemoveFile) return AStep.Fields[0];
  if (AStep.Kind == kUnroster) return "";
  return PlayerFileName(APlayersDir, AStep.Fields[0]);
}

// Carries out one step; throws what the step met.
void CarryOut(const std::string& APlayersDir, const TJournalStep& AStep) {
  const std::vector<std::string>& f = AStep.Fields;
  if (PutsStagedFile(AStep.Kind)) {
    PutStagedFile(FileOfStep(APlayersDir, AStep), f[1]);
  } else if (AStep.Kind == kRemoveFile) {
    DeleteFile(f[0]);
  } else if (AStep.Kind == kRemove) {
    RemoveIfSame(PlayerFileName(APlayersDir, f[0]), f[1], f[2]);
  } else if (!SomethingAt(PlayerFileName(APlayersDir, f[1]))) {
    RemoveNameFromRoster(f[0], f[1]);
  }
}

// Carries out every step; false (each failure reported) when one failed.
bool CarryOutAll(const std::string& APlayersDir, const std::vector<TJournalStep>& ASteps) {
  bool done = true;
  for (const TJournalStep& step : ASteps) {
    try {
      CarryOut(APlayersDir, step);
    } catch (const std::exception& e) {
      LogFaultOncePerFile(JournalPath(APlayersDir),
                          std::string(e.what()) + " (a step of a commit, left for the next process)");
      done = false;
    }
  }
  return done;
}

void RemoveJournal(const std::string& APath) {
  try {
    DeleteFile(APath);
  } catch (const EFileError& e) {
    ReportFault(e.what());
  }
}

// The steps of the journal in APlayersDir; none when there is none. A
// damaged journal is reported and gives none.
std::vector<TJournalStep> LeftSteps(const std::string& APath, bool& AFound, bool& AWhole) {
  std::vector<TJournalStep> steps;
  AFound = SomethingAt(APath);
  AWhole = false;
  if (!AFound) return steps;
  try {
    AWhole = ParseJournal(ReadFileBytes(APath), steps);
  } catch (const EFileError& e) {
    ReportFault(e.what());
    AFound = false;  // cannot be read: left alone
  }
  return steps;
}

// What a commit carried out, to be taken back when a later step fails (a
// disk that refuses one rename of two): the files it replaces or removes are
// kept under a second name (LinkBeside) before the journal is written, and
// go once the commit is through.
class TUndo {
 public:
  TUndo(std::string APlayersDir, const std::vector<TJournalStep>& ASteps)
      : FPlayersDir(std::move(APlayersDir)) {
    for (const TJournalStep& step : ASteps) {
      const std::string file = FileOfStep(FPlayersDir, step);
      if (file.empty()) continue;
      // A file the commit makes anew has nothing to keep: taking it back
      // removes it.
      FKept.push_back({file, SomethingAt(file) ? LinkBeside(file) : kAbsent});
    }
  }
  ~TUndo() {
    for (const auto& [file, kept] : FKept) {
      if (!kept.empty() && kept != kAbsent) FileSystem().Unlink(kept);
    }
  }
  TUndo(const TUndo&) = delete;
  TUndo& operator=(const TUndo&) = delete;

  void Done(const TJournalStep& AStep) { FDone.push_back(AStep); }

  // Takes back every step done, the last first. A step that cannot be taken
  // back is written down: the records may then disagree.
  void Back() {
    while (!FDone.empty()) {
      const TJournalStep step = FDone.back();
      FDone.pop_back();
      try {
        TakeBack(step);
      } catch (const std::exception& e) {
        ReportFault(std::string(e.what()) + " (taking back a commit that failed)");
      }
    }
  }

 private:
  void TakeBack(const TJournalStep& AStep) {
    if (AStep.Kind == kUnroster) {
      AddNameToRoster(AStep.Fields[0], AStep.Fields[1]);
      return;
    }
    const std::string file = FileOfStep(FPlayersDir, AStep);
    for (auto& [keptFile, kept] : FKept) {
      if (keptFile != file || kept.empty()) continue;
      if (kept == kAbsent) {
        DeleteFile(file);
      } else {
        PutBack(kept, file);
      }
      kept.clear();
      return;
    }
  }

  // Stands for "there was no file" where a kept file's path would be.
  static inline const std::string kAbsent = "\n";

  std::string FPlayersDir;
  std::vector<std::pair<std::string, std::string>> FKept;  // file, its second name
  std::vector<TJournalStep> FDone;
};

}  // namespace

TPlayersLock::TPlayersLock(const std::string& APlayersDir) : FLock(APlayersDir) {
  if (FLock.Held()) FinishLeftCommit(APlayersDir);
}

TCommit::TCommit(std::string APlayersDir) : FPlayersDir(std::move(APlayersDir)) {}

void TCommit::Put(const std::string& AName, TStagedReplacement& AStaged) {
  FSteps.push_back({kPut, {AName}, &AStaged});
}

void TCommit::Remove(const std::string& AName) {
  std::vector<std::string> fields = IdentityOf(PlayerFileName(FPlayersDir, AName));
  fields.insert(fields.begin(), AName);
  FSteps.push_back({kRemove, std::move(fields)});
}

void TCommit::PutFile(const std::string& APath, TStagedReplacement& AStaged) {
  FSteps.push_back({kPutFile, {APath}, &AStaged});
}

void TCommit::RemoveFile(const std::string& APath) {
  FSteps.push_back({kRemoveFile, {APath}});
}

void TCommit::Unroster(const std::string& ADataDir, const std::string& AName) {
  FSteps.push_back({kUnroster, {ADataDir, AName}});
}

void TCommit::Apply() {
  if (FSteps.size() == 1 && FSteps.front().Staged) {
    FSteps.front().Staged->Commit();
    return;
  }
  const std::string path = JournalPath(FPlayersDir);
  std::string text = kHeader + "\n";
  std::vector<TJournalStep> steps;
  for (TStep& step : FSteps) {
    std::vector<std::string> fields = step.Fields;
    if (step.Staged) fields.push_back(step.Staged->TempName());
    if (!JournalLine(step.Kind, fields, text)) {
      throw EFileError("writing", path, "a name that cannot be written in the journal");
    }
    steps.push_back({step.Kind, std::move(fields)});
  }
  TUndo undo(FPlayersDir, steps);
  WriteFileAtomic(path, text + kEnd + "\n");
  // A staged file not put in place when a step fails goes with its
  // TStagedReplacement; one killed here stays for the next taker of the lock.
  std::string failure;
  for (const TJournalStep& step : steps) {
    try {
      CarryOut(FPlayersDir, step);
    } catch (const std::exception& e) {
      failure = e.what();
      break;
    }
    undo.Done(step);
  }
  if (failure.empty()) {
    for (TStep& step : FSteps) {
      if (step.Staged) step.Staged->HandOver();
    }
    RemoveJournal(path);
    return;
  }
  undo.Back();
  RemoveJournal(path);
  throw EFileError("writing", path, failure);
}

void FinishLeftCommit(const std::string& APlayersDir) {
  const std::string path = JournalPath(APlayersDir);
  bool found = false, whole = false;
  const std::vector<TJournalStep> steps = LeftSteps(path, found, whole);
  if (!found) return;
  if (!whole) {
    ReportFault(path + ": not a whole commit journal; discarded");
    RemoveJournal(path);
    return;
  }
  if (CarryOutAll(APlayersDir, steps)) RemoveJournal(path);
}

std::vector<std::string> FilesOfLeftCommit(const std::string& APlayersDir) {
  bool found = false, whole = false;
  std::vector<std::string> names;
  for (const TJournalStep& step : LeftSteps(JournalPath(APlayersDir), found, whole)) {
    if (step.Kind == kPut) names.push_back(step.Fields[1]);
  }
  return names;
}
