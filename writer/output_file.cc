#include "writer/output_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "base/run.h"

namespace {

void Report(const std::string& name, int error) {
  std::fprintf(ErrorOut, "%s: %s\n", name.c_str(), std::strerror(error));
}

// Keeps the first error of out.
void Fail(OutputFile& out, int error) {
  if (out.error == 0) out.error = error != 0 ? error : EIO;
}

// Hands bytes to the system, all of them unless it fails; later writes are
// still tried after a failure, as the file may take them.
void Write(OutputFile& out, const char* bytes, size_t size) {
  while (size != 0) {
    const ssize_t written = write(out.fd, bytes, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return Fail(out, written < 0 ? errno : 0);
    bytes += written;
    size -= size_t(written);
  }
}

void Flush(OutputFile& out) {
  Write(out, out.buffer.get(), out.used);
  out.used = 0;
}

}  // namespace

void PutAcrossBuffers(OutputFile& out, std::string_view text) {
  while (kOutputBufferBytes - out.used < text.size()) {
    const size_t room = kOutputBufferBytes - out.used;
    std::memcpy(out.buffer.get() + out.used, text.data(), room);
    out.used = kOutputBufferBytes;
    Flush(out);
    text.remove_prefix(room);
  }
  std::memcpy(out.buffer.get() + out.used, text.data(), text.size());
  out.used += text.size();
}

void OpenOutput(OutputFile& out, const std::string& name) {
  out.name = name;
  out.error = 0;
  out.fd = open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (out.fd < 0) {
    Report(name, errno);
    EndRun(1);
  }
  if (out.buffer == nullptr) out.buffer.reset(new char[kOutputBufferBytes]);
  out.used = 0;
}

bool CloseOutput(OutputFile& out) {
  if (out.fd < 0) return true;
  Flush(out);
  if (close(out.fd) != 0) Fail(out, errno);
  out.fd = -1;
  if (out.error == 0) return true;
  Report(out.name, out.error);
  return false;
}
