#include "writer/output_file.h"

#include <cerrno>
#include <cstring>

#include "base/run.h"

namespace {

constexpr size_t kBufferSize = 1 << 20;

void Report(const std::string& name, int error) {
  std::fprintf(ErrorOut, "%s: %s\n", name.c_str(), std::strerror(error));
}

// Keeps the first error of out.
void Fail(OutputFile& out) {
  if (out.error == 0) out.error = errno != 0 ? errno : EIO;
}

void Write(OutputFile& out, const char* bytes, size_t size) {
  if (size != 0 && fwrite_unlocked(bytes, 1, size, out.file) != size) Fail(out);
}

void Flush(OutputFile& out) {
  Write(out, out.buffer.get(), out.used);
  out.used = 0;
}

void Put(OutputFile& out, std::string_view text) {
  if (kBufferSize - out.used < text.size()) {
    Flush(out);
    if (text.size() >= kBufferSize) return Write(out, text.data(), text.size());
  }
  text.copy(out.buffer.get() + out.used, text.size());
  out.used += text.size();
}

}  // namespace

void OpenOutput(OutputFile& out, const std::string& name) {
  out.name = name;
  out.error = 0;
  out.file = std::fopen(name.c_str(), "w");
  if (out.file == nullptr) {
    Report(name, errno);
    EndRun(1);
  }
  if (out.buffer == nullptr) out.buffer.reset(new char[kBufferSize]);
  out.used = 0;
}

bool CloseOutput(OutputFile& out) {
  if (out.file == nullptr) return true;
  Flush(out);
  errno = 0;
  if (std::fflush(out.file) != 0 || std::ferror(out.file)) Fail(out);
  if (std::fclose(out.file) != 0) Fail(out);
  out.file = nullptr;
  if (out.error == 0) return true;
  Report(out.name, out.error);
  return false;
}

void Emit(OutputFile& out, std::string_view templ,
          std::initializer_list<std::string_view> values) {
  const std::string_view* value = values.begin();
  size_t start = 0;
  for (size_t at = templ.find("%s"); at != std::string_view::npos;
       at = templ.find("%s", start)) {
    Put(out, templ.substr(start, at - start));
    Put(out, *value++);
    start = at + 2;
  }
  Put(out, templ.substr(start));
}
