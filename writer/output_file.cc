#include "writer/output_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <utility>

#include "base/run.h"

namespace {

void Report(const std::string& name, int error) {
  std::fprintf(ErrorOut, "%s: %s\n", name.c_str(), std::strerror(error));
}

}  // namespace

OutputFile::~OutputFile() {
  if (fd_ >= 0) close(fd_);
}

// Keeps the first error.
void OutputFile::Fail(int error) {
  if (error_ == 0) error_ = error != 0 ? error : EIO;
}

// Hands bytes to the system, all of them unless it fails; later writes are
// still tried after a failure, as the file may take them.
void OutputFile::Write(const char* bytes, size_t size) {
  while (size != 0) {
    const ssize_t written = write(fd_, bytes, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return Fail(written < 0 ? errno : 0);
    bytes += written;
    size -= size_t(written);
  }
}

void OutputFile::Flush() {
  Write(buffer_.get(), used_);
  used_ = 0;
}

// Fills the buffer with the start of text, writes the full buffer to the
// file and goes on with the rest.
void OutputFile::PutAcrossBuffers(std::string_view text) {
  while (kBufferBytes - used_ < text.size()) {
    const size_t room = kBufferBytes - used_;
    std::memcpy(buffer_.get() + used_, text.data(), room);
    used_ = kBufferBytes;
    Flush();
    text.remove_prefix(room);
  }
  std::memcpy(buffer_.get() + used_, text.data(), text.size());
  used_ += text.size();
}

void OutputFile::Open(const std::string& name) {
  name_ = name;
  error_ = 0;
  fd_ = open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (fd_ < 0) {
    Refusal refusal;
    refusal.kind = Refusal::kOutputFile;
    refusal.names = {name};
    refusal.status = 1;
    refusal.message = name + ": " + std::strerror(errno);
    refusal.channel = Refusal::kErrors;
    Refuse(std::move(refusal));
  }
  if (buffer_ == nullptr) buffer_.reset(new char[kBufferBytes]);
  used_ = 0;
}

bool OutputFile::Close() {
  if (fd_ < 0) return true;
  Flush();
  if (close(fd_) != 0) Fail(errno);
  fd_ = -1;
  if (error_ == 0) return true;
  Report(name_, error_);
  return false;
}
