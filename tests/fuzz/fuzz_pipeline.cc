// libFuzzer target over the whole pipeline: the bytes of one input are a
// description, read, checked and written to a scratch folder exactly as
// fsmgen does it, and every end of a run comes back here through the run's
// single exit path. After each input the target checks what must hold for
// any input, and aborts (a finding) when it does not.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/run.h"
#include "model/output_file_name.h"
#include "reader/reader.h"
#include "tests/fuzz/fuzz_folders.h"
#include "writer/generate_output.h"

namespace {

std::string ScratchFolder;  // every run writes its files here
int HomeFolder = -1;        // where libFuzzer keeps corpus and artifacts
int ReportFd = -1;          // standard error, for the findings of this target
bool Completed = false;     // GenerateOutput returned for this input

void GenerateAndRecord() {
  GenerateOutput();
  Completed = true;
}

[[noreturn]] void Violated(const char* what, int status) {
  dprintf(ReportFd, "fuzz_pipeline: %s (status %d)\n", what, status);
  std::abort();
}

// The files the run left, each with its size; the folder is emptied.
std::vector<std::pair<std::string, off_t>> TakeOutputFiles() {
  std::vector<std::pair<std::string, off_t>> found;
  DIR* folder = opendir(".");
  if (folder == nullptr) Violated("scratch folder unreadable", -1);
  while (dirent* entry = readdir(folder)) {
    std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    struct stat file;
    found.emplace_back(name,
                       stat(name.c_str(), &file) == 0 ? file.st_size : -1);
    unlink(name.c_str());
  }
  closedir(folder);
  return found;
}

// What one run printed on one channel, caught in memory.
struct Caught {
  char* text = nullptr;
  size_t size = 0;
  FILE* stream = nullptr;

  void Open() { stream = open_memstream(&text, &size); }
  // Closes the stream; the number of lines it received.
  size_t Close() {
    std::fclose(stream);
    const size_t lines = std::count(text, text + size, '\n');
    std::free(text);
    return lines;
  }
};

// Every message ends its line, and neither stray characters (never a line
// end) nor anything else writes one: so a failed run printed exactly one
// line, on either channel, and an accepted run none.
void CheckMessages(int status, size_t lines) {
  if (status == 0 && lines != 0) Violated("accepted run printed a message", 0);
  if (status != 0 && lines != 1)
    Violated("failed run printed not exactly one message", status);
}

void CheckFiles(int status) {
  const auto files = TakeOutputFiles();
  if (!Completed) {
    // Refused before the closing brace or by the target checks there: the
    // writer opened nothing.
    if (!files.empty()) Violated("refused run left files", status);
    if (status == 0) Violated("status 0 without output", status);
    return;
  }
  // Both files, named after the machine, written and not empty.
  const std::string implementation = OutputFileName("cpp");
  const std::string header = OutputFileName("h");
  if (files.size() != 2) Violated("completed run left not two files", status);
  for (const auto& [name, size] : files) {
    if (name != implementation && name != header)
      Violated("unexpected output file name", status);
    if (size <= 0) Violated("empty or unreadable output file", status);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const FuzzFolders& folders = SetUpFuzzFolders("fuzz_pipeline");
  ReportFd = folders.report;
  HomeFolder = folders.home;
  ScratchFolder = folders.scratch;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static uint8_t empty;  // libFuzzer may pass no buffer for no bytes
  FILE* in =
      fmemopen(size == 0 ? &empty : const_cast<uint8_t*>(data), size, "r");
  if (in == nullptr) Violated("fmemopen failed", -1);
  if (chdir(ScratchFolder.c_str()) != 0) Violated("scratch folder gone", -1);
  // The messages of the run, on both of its channels.
  Caught messages, errors;
  messages.Open();
  errors.Open();
  RunSettings settings;
  settings.messages = messages.stream;
  settings.errors = errors.stream;
  settings.complete = GenerateAndRecord;
  Completed = false;
  const int status = CloseOutputFiles(RunDescription(in, settings));
  std::fclose(in);
  if (status < 0 || status > 2) Violated("status outside 0, 1, 2", status);
  CheckMessages(status, messages.Close() + errors.Close());
  CheckFiles(status);
  if (fchdir(HomeFolder) != 0) Violated("home folder gone", status);
  return 0;
}
