// A file of generated text, written through a buffer of its own and
// remembering its first write error, so that the error can be reported when
// the file is closed.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

class OutputFile {
 public:
  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  // A file still open is given up: its descriptor closed, the text still
  // in the buffer not written.
  ~OutputFile();

  // Creates or empties the file name; on failure reports
  // "<name>: <error text>" on ErrorOut and ends the run with status 1.
  void Open(const std::string& name);

  // Writes what is buffered and closes the file if it is open; returns
  // false after reporting its first write or close error on ErrorOut.
  bool Close();

  // Appends text. Only while the file is open.
  void Put(std::string_view text) {
    if (kBufferBytes - used_ < text.size()) return PutAcrossBuffers(text);
    std::memcpy(buffer_.get() + used_, text.data(), text.size());
    used_ += text.size();
  }

 private:
  // The text goes in here first and on to the file a whole buffer at a
  // time: the pieces of the templates are a few bytes each, far too small
  // to be worth a system call apiece. 128 KiB, measured against 64 KiB to
  // 4 MiB (docs/performance.md): a buffer that stays in the core's cache
  // while the kernel copies it out took the least system time.
  static constexpr size_t kBufferBytes = size_t{128} << 10;

  void PutAcrossBuffers(std::string_view text);
  void Write(const char* bytes, size_t size);
  void Flush();
  void Fail(int error);

  int fd_ = -1;  // -1 while closed
  std::string name_;
  int error_ = 0;  // errno of the first failed write, 0 while all went well
  std::unique_ptr<char[]> buffer_;  // made by the first Open, then kept
  size_t used_ = 0;
};
