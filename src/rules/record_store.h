// The record layer: the one way every process reads and writes player files.
//
// Each read and each read-modify-write of a player file holds the players
// directory lock (platform/dir_lock.h), for that one step only. A save
// merges: it re-reads the file and writes the file's record plus the changes
// this process made since it last loaded or saved it. The slow part of a
// save, writing the new file and flushing it to disk, is done before the lock
// is taken; under the lock the save only checks that the file still holds
// what it merged with and renames the new one into place (when the file
// changed meanwhile, it merges again under the lock). A file that has gone
// since it was loaded (an execution, weeding, a round reset) is never
// recreated, and a file that cannot be parsed is never merged into or
// overwritten. Callers take the lock themselves only as TPlayersLock
// (rules/commit_journal.h), to make several calls one step.
#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "rules/player.h"

class TCommit;

// A player's record as one process holds it.
struct TPlayerRecord {
  TVarkandPlayer P;      // what the game reads and changes
  TVarkandPlayer Base;   // the file's record as this process last loaded or saved it
  bool Rebuilt = false;  // the next save replaces the file whole (a realm started anew)
};

enum class TRecordStatus {
  Ok,
  Missing,     // there is no player file (or it vanished since it was loaded)
  Unreadable,  // the file is empty or lacks its four lines and 37 numbers
  Failed,      // an input/output error
};

struct TRecordResult {
  TRecordResult() = default;
  TRecordResult(TRecordStatus AStatus, std::string AMessage, std::string AName = std::string())
      : Status(AStatus), Message(std::move(AMessage)), Name(std::move(AName)) {}

  TRecordStatus Status = TRecordStatus::Ok;
  std::string Message;  // what went wrong, naming the file; empty when Ok
  std::string Name;     // the ruler whose file went wrong; empty when Ok
  bool Ok() const { return Status == TRecordStatus::Ok; }
  // True when the failure is with the file of AName (names compared as
  // rulers are told apart).
  bool Concerns(const std::string& AName) const;
};

// A list of rulers shows this in place of a ruler whose record it could not
// load, whatever the reason.
inline constexpr const char* kRecordMissingText = "(record missing)";

// Another ruler's record for one line of a list of rulers. Every list loads
// its rulers through LoadListedRuler, so a file that cannot be read (a
// directory in its place, a file the record layer rejects, an input/output
// error) shows the same way in each and never ends the call.
struct TListedRuler {
  bool Loaded = false;  // P holds the ruler's record
  bool NoFile = false;  // there is no player file of that name at all
  TVarkandPlayer P;
};
TListedRuler LoadListedRuler(const std::string& APlayersDir, const std::string& AName);

// The record to write when the file holds AFile, this process loaded or last
// saved ABase and now holds AMine. Quantities move by AMine - ABase applied
// to AFile, held at the 64-bit limits. A floored quantity then ends at
// least at the lowest of 0, AFile and AMine: the merge never takes it below 0
// by itself, while a negative value one writer made (a sysop's edit, a raid
// without an army) may stay. Settings and the texts take AMine's value when
// it differs from ABase, else AFile's.
TVarkandPlayer MergeRecords(const TVarkandPlayer& ABase, const TVarkandPlayer& AFile,
                            const TVarkandPlayer& AMine);

// Reads the text of a player file strictly: at least four lines, the fourth
// holding at least 37 whole numbers. False (and APlayer unspecified) otherwise.
// The name is not part of the file and is left as it was.
bool ParsePlayerFile(const std::string& AContent, TVarkandPlayer& APlayer);

// Whole files written together with a record, as (path, content): files of
// the game's directories outside the players directory (the league's
// bookkeeping).
using TFileWrites = std::vector<std::pair<std::string, std::string>>;

// Reads AName's record as the store does, for a caller that holds the
// players directory's lock (TPlayersLock) and commits the record together
// with other files in one TCommit of its own (the league run).
TRecordResult ReadRecordLocked(const std::string& APlayersDir, const std::string& AName,
                               TVarkandPlayer& APlayer);

// The player files of one players directory. A record's file is named after
// its P.Name. Nothing here waits for a caller: no change callback may ask for
// a key, since the lock is held while it runs.
class TRecordStore {
 public:
  explicit TRecordStore(std::string APlayersDir);

  // Reads the record: P and Base become the file's record, Rebuilt false.
  // On any other status the record is left as it was.
  TRecordResult Load(const std::string& AName, TPlayerRecord& ARecord) const;

  // Writes the merge of Base, the file and P (or P whole when Rebuilt); then
  // P and Base hold what was written. Missing or Unreadable: nothing written,
  // the record unchanged.
  TRecordResult Save(TPlayerRecord& ARecord) const;

  // Takes in what others wrote: P becomes the file's record with this
  // process's unsaved changes on top, Base the file's record. Nothing written.
  TRecordResult Refresh(TPlayerRecord& ARecord) const;

  // Founds a realm at login: writes P whole when no file of that name exists.
  // When one does (another node founded it a moment ago), nothing is written
  // and the record is loaded from it instead. ACreated tells which happened.
  TRecordResult Create(TPlayerRecord& ARecord, bool& ACreated) const;

  // Applies AChange to the file's current record and writes the result, so a
  // reset written this way is never merged as a subtraction. Afterwards Base
  // is what was written and P that with this process's unsaved changes on top.
  TRecordResult Update(TPlayerRecord& ARecord,
                       const std::function<void(TVarkandPlayer&)>& AChange) const;

  // Deletes a player's file. Missing when there was none.
  TRecordResult Delete(const std::string& AName) const;

  // Saves two records together (attacker and defender) as one commit
  // (rules/commit_journal.h): both files are new or, after any failure or a
  // crash at any moment, both old. When either is missing or unreadable
  // neither is written.
  TRecordResult SavePair(TPlayerRecord& AFirst, TPlayerRecord& ASecond) const;

  // An execution as one commit: saves AKept, deletes ARemoved's file and takes
  // ARemoved off the roster in ADataDir, all or (on any failure, or after a
  // crash) none. When either file is missing or unreadable nothing is done.
  TRecordResult SaveAndRemove(TPlayerRecord& AKept, const std::string& ARemoved,
                              const std::string& ADataDir) const;

  // Saves ARecord, merged as Save merges, together with the whole files
  // AFiles gives, as one commit: all new or, after any failure or a crash at
  // any moment, all old. AFiles runs under the players directory's lock once
  // the record's file has been read, so a file it reads and rewrites (a count
  // many rulers keep) changes as one step; an EFileError it throws fails the
  // save. Missing or Unreadable: nothing written, the record unchanged.
  TRecordResult SaveWithFiles(TPlayerRecord& ARecord,
                              const std::function<TFileWrites()>& AFiles) const;

 private:
  // Under the lock, with AFile read: ARecord's merge with it and the steps
  // AMore adds, carried out as one commit.
  TRecordResult SaveInCommit(TPlayerRecord& ARecord, const TVarkandPlayer& AFile,
                             const std::function<void(TCommit&)>& AMore) const;
  TRecordResult ReadFile(const std::string& AName, TVarkandPlayer& AFile) const;
  TRecordResult WriteFile(const TVarkandPlayer& APlayer) const;

  std::string FPlayersDir;
};
