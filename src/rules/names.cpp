/*
 * Turns a ruler's name into file names and decides which names can be played. A player file uses
 * the trimmed, upper-cased name with slashes replaced, so names that differ only in case, outer
 * blanks or slash style share one file. Feed and mailbox files keep the name's case and only
 * replace slashes. Every path is built by JoinPath on top of DirectoryPrefix.
 */
#include "rules/names.h"

#include "platform/text.h"

namespace {

bool IsControlByte(unsigned char AByte) {
  return AByte < 32 || AByte == 127;
}

}  // namespace

bool IsUsablePlayerName(const std::string& AName) {
  if (AName.size() > kMaxNameLength) return false;
  for (unsigned char c : AName) {
    if (IsControlByte(c)) return false;
  }
  // At least one character other than '.' must remain after trimming, so "", "." and ".." are all
  // refused.
  return TrimSpaces(AName).find_first_not_of('.') != std::string::npos;
}

std::string NormalizePlayerName(const std::string& AName) {
  return UpperCase(TrimSpaces(AName));
}

std::string SafeFileName(const std::string& AName) {
  std::string s = AName;
  for (char& c : s) {
    if (c == '/' || c == '\\') c = '_';
  }
  return s;
}

std::string PlayerFileBase(const std::string& AName) {
  return SafeFileName(NormalizePlayerName(AName));
}

bool SharePlayerFile(const std::string& AName1, const std::string& AName2) {
  return PlayerFileBase(AName1) == PlayerFileBase(AName2);
}

std::string PlayerFileName(const std::string& APlayersDir, const std::string& AName) {
  return JoinPath(APlayersDir, PlayerFileBase(AName));
}

std::string FeedFileName(const std::string& AMessagesDir, const std::string& AName) {
  return JoinPath(AMessagesDir, SafeFileName(AName));
}

std::string MailboxFileName(const std::string& AMailDir, const std::string& AName) {
  return JoinPath(AMailDir, SafeFileName(AName));
}

std::string DirectoryPrefix(const std::string& ADir) {
  if (ADir.empty()) return "./";
  // A trailing slash is kept as it is, never doubled.
  if (ADir.back() == '/') return ADir;
  return ADir + "/";
}

std::string NormalisePath(const std::string& APath) {
  std::string s = APath;
  auto colon = s.find(':');
  // Text up to the first colon is dropped only when the colon is at index 2 or later. "VOL:DATA"
  // gives "DATA/", but "C:\GAMES" keeps its "C:" and gives "C:/GAMES/".
  if (colon != std::string::npos && colon >= 2) s.erase(0, colon + 1);
  for (char& c : s) {
    if (c == '\\') c = '/';
  }
  return DirectoryPrefix(s);
}

std::string JoinPath(const std::string& ADir, const std::string& AName) {
  return DirectoryPrefix(ADir) + AName;
}
