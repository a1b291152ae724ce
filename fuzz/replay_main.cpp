// Feeds saved inputs to one fuzz target with the normal compiler: every file
// named, and every file in a directory named (in name order). A property that
// fails aborts the run, so a non-zero exit is a finding.
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace fs = std::filesystem;

namespace {

// The input being replayed, named when a failed property aborts the run.
std::string gCurrent;

void NameCurrentInput(int) {
  const char* lead = "while replaying ";
  ssize_t ignored = ::write(2, lead, std::strlen(lead));
  ignored = ::write(2, gCurrent.c_str(), gCurrent.size());
  ignored = ::write(2, "\n", 1);
  (void)ignored;
  std::signal(SIGABRT, SIG_DFL);
  std::raise(SIGABRT);
}

void Replay(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<fs::path> files;
  for (int i = 1; i < argc; ++i) {
    fs::path arg = argv[i];
    if (fs::is_directory(arg)) {
      for (const auto& entry : fs::directory_iterator(arg)) {
        if (entry.is_regular_file()) files.push_back(entry.path());
      }
    } else if (fs::is_regular_file(arg)) {
      files.push_back(arg);
    }
  }
  std::sort(files.begin(), files.end());
  std::signal(SIGABRT, NameCurrentInput);
  for (const auto& file : files) {
    gCurrent = file.string();
    Replay(file);
  }
  std::fprintf(stderr, "%s: %zu inputs replayed\n", argc > 0 ? argv[0] : "replay", files.size());
  return 0;
}
