// libFuzzer target of the build's compiled copy: the bytes of one input are
// a description; when fsmgen accepts it, the .cpp it writes is read with
// the description again, as fsmgen-line-directives reads them, and written
// with its directives. What must hold for any input: the copy is the .cpp
// with directive lines added and nothing else, each directive back to the
// copy names the copy's real next line, each other one a line of the
// description; and a .cpp with a line fsmgen does not write is copied as
// it stands. The target aborts (a finding) when one does not hold.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "base/input_file.h"
#include "lines/line_directives.h"
#include "model/output_file_name.h"
#include "reader/reader.h"
#include "tests/fuzz/fuzz_folders.h"
#include "writer/generate_output.h"

namespace {

// The scratch folder holds fsmgen's files of a run until the run's end.
const FuzzFolders* Folders = nullptr;

const DirectiveFiles kFiles = {"/machines/a \\\"b\\\".fsm", "/build/copy.cpp"};

[[noreturn]] void Violated(const char* what) {
  dprintf(Folders->report, "fuzz_lines: %s\n", what);
  std::abort();
}

// The input as a stream that the reader reads from its start.
FILE* OpenInput(const uint8_t* data, size_t size) {
  static uint8_t empty;  // libFuzzer may pass no buffer for no bytes
  FILE* in =
      fmemopen(size == 0 ? &empty : const_cast<uint8_t*>(data), size, "r");
  if (in == nullptr) Violated("fmemopen failed");
  return in;
}

// fsmgen's run on the input: its .cpp when it accepted it, else nothing.
bool Generate(const uint8_t* data, size_t size, std::string& generated) {
  FILE* in = OpenInput(data, size);
  RunSettings settings;
  settings.messages = settings.errors = nullptr;
  settings.complete = GenerateOutput;
  const int status = CloseOutputFiles(RunDescription(in, settings));
  std::fclose(in);
  const std::string implementation = OutputFileName("cpp");
  const std::string header = OutputFileName("h");
  bool read = false;
  if (status == 0) {
    FILE* file = std::fopen(implementation.c_str(), "r");
    read = file != nullptr && ReadAll(file, generated);
    if (file != nullptr) std::fclose(file);
    if (!read) Violated("accepted run left no readable .cpp");
  }
  unlink(implementation.c_str());
  unlink(header.c_str());
  return read;
}

// The copy of generated as the program writes it, after its own read.
std::string Copy(const uint8_t* data, size_t size, std::string_view generated) {
  FILE* in = OpenInput(data, size);
  RunSettings settings;
  settings.messages = settings.errors = nullptr;
  settings.keepPlaces = true;
  if (RunDescription(in, settings) != 0) Violated("second read refused");
  std::fclose(in);
  char* text = nullptr;
  size_t length = 0;
  FILE* out = open_memstream(&text, &length);
  if (out == nullptr) Violated("open_memstream failed");
  FILE* generatedIn = OpenText(generated);
  if (generatedIn == nullptr) Violated("the generated text cannot be read");
  GeneratedText lines(generatedIn);
  if (!lines.Start() ||
      WriteWithLineDirectives(lines, &kFiles, out) != CopyStatus::kWritten)
    Violated("write of the copy failed");
  std::fclose(generatedIn);
  std::fclose(out);
  std::string copy(text, length);
  std::free(text);
  return copy;
}

int CountLines(const uint8_t* data, size_t size) {
  int lines = 1;
  for (size_t i = 0; i < size; ++i) lines += data[i] == '\n';
  return lines;
}

// A line without the blanks that begin it.
std::string_view Unindented(std::string_view line) {
  const size_t text = line.find_first_not_of(' ');
  return text == std::string_view::npos ? "" : line.substr(text);
}

// The lines of a text without the blanks that begin them.
std::string UnindentedLines(std::string_view text) {
  std::string lines;
  for (size_t end; (end = text.find('\n')) != std::string_view::npos;
       text.remove_prefix(end + 1))
    lines.append(Unindented(text.substr(0, end))) += '\n';
  return lines.append(text);
}

// The copy is the generated text with directive lines added and its calls
// indented anew, and each directive names a line the compilers can stand
// on.
void CheckCopy(std::string_view copy, std::string_view generated,
               int descriptionLines) {
  const std::string toCopy = " \"" + kFiles.copy + "\"";
  const std::string toDescription = " \"" + kFiles.description + "\"";
  std::string rest;
  int line = 0;  // of the copy
  while (!copy.empty()) {
    const size_t end = copy.find('\n');
    if (end == std::string_view::npos) Violated("copy ends within a line");
    const std::string_view text = copy.substr(0, end);
    copy.remove_prefix(end + 1);
    ++line;
    if (text.substr(0, 6) != "#line ") {
      rest.append(Unindented(text)) += '\n';
      continue;
    }
    const std::string_view tail = text.substr(6);
    const size_t digits = tail.find_first_not_of("0123456789");
    const int number = std::atoi(std::string(tail.substr(0, digits)).c_str());
    const std::string_view file =
        digits == std::string_view::npos ? "" : tail.substr(digits);
    if (file == toCopy) {
      if (number != line + 1) Violated("directive back to the wrong line");
    } else if (!file.empty() && file != toDescription) {
      Violated("directive with another file name");
    } else if (number < 1 || number > descriptionLines) {
      Violated("directive to no line of the description");
    }
  }
  if (rest != UnindentedLines(generated))
    Violated("copy less its directives and indentation is not the .cpp");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Folders = &SetUpFuzzFolders("fuzz_lines");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (chdir(Folders->scratch.c_str()) != 0) Violated("scratch folder gone");
  std::string generated;
  if (Generate(data, size, generated)) {
    CheckCopy(Copy(data, size, generated), generated, CountLines(data, size));
    // A line more than fsmgen writes: the copy is the text as it stands.
    const std::string edited = generated + "//\n";
    if (Copy(data, size, edited) != edited)
      Violated("a .cpp of another shape was not copied as it stands");
  }
  if (fchdir(Folders->home) != 0) Violated("home folder gone");
  return 0;
}
