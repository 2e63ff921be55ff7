#include "fmt/in_place.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/input_file.h"

namespace {

std::string Reason(int error) { return std::strerror(error); }

// Holds SIGINT, SIGTERM and SIGHUP for its lifetime; one that came
// meanwhile takes effect when it ends.
class SignalsHeld {
 public:
  SignalsHeld() {
    sigset_t held;
    sigemptyset(&held);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&held, signal);
    sigprocmask(SIG_BLOCK, &held, &before_);
  }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;
  ~SignalsHeld() { sigprocmask(SIG_SETMASK, &before_, nullptr); }

 private:
  sigset_t before_;
};

// Writes bytes at offset 0 of fd, cuts the file to their length and syncs
// it; errno tells why on false.
bool WriteWhole(int fd, std::string_view bytes) {
  for (size_t done = 0; done < bytes.size();) {
    const ssize_t put = pwrite(fd, bytes.data() + done, bytes.size() - done,
                               static_cast<off_t>(done));
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      if (put == 0) errno = EIO;
      return false;
    }
    done += static_cast<size_t>(put);
  }
  return ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 && fsync(fd) == 0;
}

// Whether fd holds exactly bytes.
bool Holds(int fd, std::string_view bytes) {
  std::string held(bytes.size() + 1, '\0');  // one more: a longer file
  size_t got = 0;
  while (got < held.size()) {
    const ssize_t n = pread(fd, held.data() + got, held.size() - got,
                            static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  return got == bytes.size() && held.compare(0, got, bytes) == 0;
}

bool SameTime(const timespec& a, const timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

constexpr const char* kCopySuffix = ".fsmgen-fmt-original";

// The original's copy beside the file: made, then removed or kept.
class Copy {
 public:
  Copy() = default;
  Copy(const Copy&) = delete;
  Copy& operator=(const Copy&) = delete;
  ~Copy() {
    if (!path_.empty()) unlink(path_.c_str());
  }

  // Saves text, the content of file, in a new file beside the file at path
  // (beside the link, when path is a symbolic link), which only its owner
  // may read; the reason on failure, the copy then gone. A copy that
  // stands there already is left alone.
  std::string Save(const char* path, const struct stat& file,
                   std::string_view text) {
    std::string copy = std::string(path) + kCopySuffix;
    const int fd =
        open(copy.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
             S_IRUSR | S_IWUSR);
    if (fd < 0 && errno == EEXIST)
      return "the copy of an earlier run, " + copy +
             ", stands beside it; not written";
    if (fd < 0) return Unsaved(errno);
    path_ = std::move(copy);
    GiveOwner(fd, file);
    const bool saved = WriteWhole(fd, text);
    const int error = errno;
    if (close(fd) != 0 && saved) return Unsaved(errno);
    return saved ? std::string() : Unsaved(error);
  }

  // Gives the copy the owner and group of file, so that the owner can
  // read the original should the copy outlive the run. Only the superuser
  // may give a file away; for anyone else the copy stays their own, as
  // they could read the original themselves.
  static void GiveOwner(int fd, const struct stat& file) {
    if (file.st_uid == geteuid() && file.st_gid == getegid()) return;
    const int given = fchown(fd, file.st_uid, file.st_gid);
    static_cast<void>(given);  // refused: the copy stays the runner's
  }

  static std::string Unsaved(int error) {
    return "cannot keep a copy of its original: " + Reason(error) +
           "; not written";
  }

  // Removes the copy; the reason when it stays.
  std::string Remove() {
    const int removed = unlink(path_.c_str());
    const int error = errno;
    const std::string path = Keep();
    if (removed == 0) return std::string();
    return "formatted, but its copy " + path +
           " could not be removed: " + Reason(error);
  }

  // Leaves the copy where it is and returns its path.
  std::string Keep() {
    std::string kept;
    kept.swap(path_);
    return kept;
  }

 private:
  std::string path_;  // empty when there is none
};

}  // namespace

InPlaceFile::~InPlaceFile() {
  if (in_ != nullptr) std::fclose(in_);
}

std::string InPlaceFile::Read(const char* path) {
  path_ = path;
  // Not blocking on a FIFO, which is refused below.
  const int fd = open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return Reason(errno);
  in_ = fdopen(fd, "rb");
  if (in_ == nullptr) {
    const int error = errno;
    close(fd);
    return Reason(error);
  }
  if (fstat(fd, &read_) != 0) return Reason(errno);
  if (!S_ISREG(read_.st_mode)) return "not a regular file";
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  // A file system without locks leaves the change check of Rewrite alone
  // to guard the file.
  while (flock(fd, LOCK_EX) != 0 && errno == EINTR) {
  }
  // The lock may have waited for another rewrite: the file as it is now.
  if (fstat(fd, &read_) != 0) return Reason(errno);
  errno = 0;
  if (!ReadAll(in_, text_)) return Reason(errno != 0 ? errno : EIO);
  return std::string();
}

bool InPlaceFile::Changed(int fd) const {
  struct stat now, named;
  if (fstat(fd, &now) != 0 || stat(path_, &named) != 0) return true;
  for (const struct stat* file : {&now, &named})
    if (file->st_dev != read_.st_dev || file->st_ino != read_.st_ino ||
        file->st_size != read_.st_size ||
        !SameTime(file->st_mtim, read_.st_mtim))
      return true;
  return !Holds(fd, text_);
}

std::string InPlaceFile::Rewrite(std::string_view formatted) {
  const int fd = open(path_, O_RDWR | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return Reason(errno);
  std::string reason;
  {
    const SignalsHeld held;
    reason = RewriteOpen(fd, formatted);
  }
  if (close(fd) != 0 && reason.empty()) reason = Reason(errno);
  return reason;
}

std::string InPlaceFile::RewriteOpen(int fd, std::string_view formatted) {
  Copy copy;
  if (std::string failed = copy.Save(path_, read_, text_); !failed.empty())
    return failed;
  if (Changed(fd)) return "changed since it was read; not written";
  if (WriteWhole(fd, formatted)) return copy.Remove();
  const std::string failed = Reason(errno);
  if (WriteWhole(fd, text_)) return failed + "; left as it was";
  return failed + "; the original is kept in " + copy.Keep();
}
