// Rewriting a description in place (-i) as a careful editor saves it: the
// file keeps its inode, so its owner, group, mode, links and whatever else
// the system keeps with it; the original stays in a copy beside the file
// until the new text is on disk; a file changed since it was read, or one
// its user may not write, is left alone.
#pragma once

#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <string_view>

// One file for -i, from its read to its rewrite. While it is open, another
// fsmgen-fmt -i on the same file waits (an advisory lock): two at once
// format it one after the other.
class InPlaceFile {
 public:
  InPlaceFile() = default;
  InPlaceFile(const InPlaceFile&) = delete;
  InPlaceFile& operator=(const InPlaceFile&) = delete;
  ~InPlaceFile();

  // Opens the regular file at path (a symbolic link is followed), waits
  // for the lock and reads the file whole. Returns the reason when it
  // cannot, else the empty string.
  std::string Read(const char* path);
  const std::string& text() const { return text_; }

  // Replaces the text read by formatted, in place:
  // 1. the file is opened for writing (refused as the system refuses it:
  //    a file its user may not write is never written);
  // 2. the text read is saved in a new file beside it, named as it is
  //    with .fsmgen-fmt-original behind, which only the file's owner may
  //    read (the runner, where only the superuser may give it away), and
  //    synced; a file of that name that stands there already, left by a
  //    run that was killed, refuses the rewrite;
  // 3. the file must still be the one read: the same inode, size,
  //    modification time and bytes;
  // 4. formatted is written over it, the file cut to its length, synced;
  //    when that fails, the text read is written back the same way;
  // 5. the copy is removed, unless the text read could not be written
  //    back: then it holds the original.
  // SIGINT, SIGTERM and SIGHUP wait from step 2 to the end, so that no
  // signal leaves the copy behind or the file half written. Returns the
  // reason when the file does not hold formatted at the end, or when the
  // copy could not be removed; else the empty string.
  std::string Rewrite(std::string_view formatted);

 private:
  std::string RewriteOpen(int fd, std::string_view formatted);
  bool Changed(int fd) const;

  const char* path_ = nullptr;
  FILE* in_ = nullptr;   // open from the read to the end: it holds the lock
  struct stat read_ {};  // the file as it was read
  std::string text_;
};
