// libFuzzer target over the whole pipeline: the bytes of one input are a
// description, read, checked and written to a scratch folder exactly as
// fsmgen does it, and every end of a run comes back here through the run's
// single exit path. After each input the target checks what must hold for
// any input, and that the run with the scanner ahead of the parser, as
// fsmgen reads, printed, wrote and ended exactly as one without it; it
// aborts (a finding) when either does not hold.
#include <dirent.h>
#include <fcntl.h>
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

// The bytes of a file, or none when it cannot be read.
std::string Contents(const std::string& name) {
  std::string text;
  FILE* f = std::fopen(name.c_str(), "rb");
  if (f == nullptr) return text;
  char block[65536];
  for (size_t got; (got = std::fread(block, 1, sizeof block, f)) != 0;)
    text.append(block, got);
  std::fclose(f);
  return text;
}

// The files the run left, each with its bytes, in name order; the folder
// is emptied.
std::vector<std::pair<std::string, std::string>> TakeOutputFiles() {
  std::vector<std::pair<std::string, std::string>> found;
  DIR* folder = opendir(".");
  if (folder == nullptr) Violated("scratch folder unreadable", -1);
  while (dirent* entry = readdir(folder)) {
    std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    found.emplace_back(name, Contents(name));
    unlink(name.c_str());
  }
  closedir(folder);
  std::sort(found.begin(), found.end());
  return found;
}

// What one run printed on one channel, caught in memory.
struct Caught {
  char* text = nullptr;
  size_t size = 0;
  FILE* stream = nullptr;

  void Open() { stream = open_memstream(&text, &size); }
  // Closes the stream; what it received.
  std::string Close() {
    std::fclose(stream);
    std::string received(text, size);
    std::free(text);
    return received;
  }
};

// Every message ends its line, and neither stray characters (never a line
// end) nor anything else writes one: so a failed run printed exactly one
// line, on either channel, and an accepted run none.
void CheckMessages(int status, const std::string& printed) {
  const size_t lines = std::count(printed.begin(), printed.end(), '\n');
  if (status == 0 && lines != 0) Violated("accepted run printed a message", 0);
  if (status != 0 && lines != 1)
    Violated("failed run printed not exactly one message", status);
}

void CheckFiles(int status,
                const std::vector<std::pair<std::string, std::string>>& files) {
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
  for (const auto& [name, bytes] : files) {
    if (name != implementation && name != header)
      Violated("unexpected output file name", status);
    if (bytes.empty()) Violated("empty or unreadable output file", status);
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

namespace {

// What one run left: its status, its messages on both channels (each
// channel's text, the messages' first), whether it completed, and its files.
struct Outcome {
  int status;
  std::string messages;
  std::string errors;
  bool completed;
  std::vector<std::pair<std::string, std::string>> files;

  bool operator==(const Outcome& o) const {
    return status == o.status && messages == o.messages && errors == o.errors &&
           completed == o.completed && files == o.files;
  }
};

Outcome RunOnce(const uint8_t* data, size_t size, bool scanAhead) {
  static uint8_t empty;  // libFuzzer may pass no buffer for no bytes
  FILE* in =
      fmemopen(size == 0 ? &empty : const_cast<uint8_t*>(data), size, "r");
  if (in == nullptr) Violated("fmemopen failed", -1);
  // The messages of the run, on both of its channels.
  Caught messages, errors;
  messages.Open();
  errors.Open();
  RunSettings settings;
  settings.messages = messages.stream;
  settings.errors = errors.stream;
  settings.complete = GenerateAndRecord;
  settings.scanAhead = scanAhead;
  Completed = false;
  Outcome outcome;
  outcome.status = CloseOutputFiles(RunDescription(in, settings));
  std::fclose(in);
  outcome.messages = messages.Close();
  outcome.errors = errors.Close();
  outcome.completed = Completed;
  outcome.files = TakeOutputFiles();
  return outcome;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (chdir(ScratchFolder.c_str()) != 0) Violated("scratch folder gone", -1);
  const Outcome ahead = RunOnce(data, size, true);
  const int status = ahead.status;
  if (status < 0 || status > 2) Violated("status outside 0, 1, 2", status);
  CheckMessages(status, ahead.messages + ahead.errors);
  Completed = ahead.completed;
  CheckFiles(status, ahead.files);
  if (!(RunOnce(data, size, false) == ahead))
    Violated("the scan ahead changed the run", status);
  if (fchdir(HomeFolder) != 0) Violated("home folder gone", status);
  return 0;
}
