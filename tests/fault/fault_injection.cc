// A library preloaded into a program under test (LD_PRELOAD) that makes one
// library call fail the way the system makes it fail, so that the tests can
// reach the paths where reading, writing, mapping memory or running dot goes
// wrong. What fails is named by the environment:
//
//   FSMGEN_FAULT=<call>:<successes>:<errno name>[:<failures>]
//
// The first <successes> calls of <call> behave as usual; the next
// <failures> calls (every later call when the count is left out) fail with
// that errno. An errno of 0 is a failure that gives no reason: a call that
// returns a count then returns 0. Faults end when main returns or the
// program calls exit, so that what the runtime writes at exit (the coverage
// profile) is never refused. The library takes itself out of the
// environment, so that programs started by the program under test (dot)
// run as usual.
#include <dlfcn.h>
#include <poll.h>
#include <stdio_ext.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

struct Fault {
  char call[32] = "";
  long successes = 0;
  long failures = -1;  // -1: every call after the successes
  int error = 0;
  long calls = 0;
};

Fault TheFault;
bool Active = false;

struct ErrnoName {
  const char* name;
  int value;
};

constexpr ErrnoName kErrnos[] = {
    {"0", 0},           {"EINTR", EINTR},   {"EIO", EIO},
    {"ENOMEM", ENOMEM}, {"ENOSPC", ENOSPC}, {"EMFILE", EMFILE},
    {"ECHILD", ECHILD}, {"EBADF", EBADF},   {"EINVAL", EINVAL},
    {"EAGAIN", EAGAIN}, {"EPIPE", EPIPE},   {"EOVERFLOW", EOVERFLOW},
    {"ENOLCK", ENOLCK},
};

[[noreturn]] void Refuse(const char* setting) {
  std::fprintf(stderr, "fault_injection: cannot read FSMGEN_FAULT '%s'\n",
               setting);
  std::_Exit(125);
}

int ErrnoNamed(const char* name, const char* setting) {
  for (const ErrnoName& e : kErrnos)
    if (std::strcmp(e.name, name) == 0) return e.value;
  Refuse(setting);
}

long Count(const char* text, const char* setting) {
  char* end;
  const long value = std::strtol(text, &end, 10);
  if (*text == '\0' || *end != '\0' || value < 0) Refuse(setting);
  return value;
}

void ReadFault(const char* setting) {
  char copy[128];
  if (std::strlen(setting) >= sizeof copy) Refuse(setting);
  std::strcpy(copy, setting);
  char* fields[4] = {};
  int n = 0;
  for (char* field = std::strtok(copy, ":"); field != nullptr && n < 4;
       field = std::strtok(nullptr, ":"))
    fields[n++] = field;
  if (n < 3 || std::strlen(fields[0]) >= sizeof TheFault.call) Refuse(setting);
  std::strcpy(TheFault.call, fields[0]);
  TheFault.successes = Count(fields[1], setting);
  TheFault.error = ErrnoNamed(fields[2], setting);
  if (n == 4) TheFault.failures = Count(fields[3], setting);
  Active = true;
}

__attribute__((constructor)) void Start() {
  const char* setting = std::getenv("FSMGEN_FAULT");
  if (setting != nullptr) ReadFault(setting);
  unsetenv("LD_PRELOAD");
  unsetenv("FSMGEN_FAULT");
}

// Whether this call of call is to fail; sets errno when it is.
bool Fails(const char* call) {
  if (!Active || std::strcmp(call, TheFault.call) != 0) return false;
  if (TheFault.calls++ < TheFault.successes || TheFault.failures == 0)
    return false;
  if (TheFault.failures > 0) --TheFault.failures;
  errno = TheFault.error;
  return true;
}

// A stream whose call failed reports it through ferror, as after a failed
// read or write of its own.
void MarkFailed(FILE* stream) { stream->_flags |= _IO_ERR_SEEN; }

template <typename Function>
Function* Next(const char* name) {
  return reinterpret_cast<Function*>(dlsym(RTLD_NEXT, name));
}

using Main = int(int, char**, char**);
Main* RealMain = nullptr;

int MainThenStop(int argc, char** argv, char** env) {
  const int status = RealMain(argc, argv, env);
  Active = false;
  return status;
}

}  // namespace

extern "C" {

int __libc_start_main(Main* main, int argc, char** argv, void (*init)(),
                      void (*fini)(), void (*rtld_fini)(), void* stack_end) {
  using Start =
      int(Main*, int, char**, void (*)(), void (*)(), void (*)(), void*);
  RealMain = main;
  return Next<Start>("__libc_start_main")(MainThenStop, argc, argv, init, fini,
                                          rtld_fini, stack_end);
}

void exit(int status) {
  Active = false;
  Next<void(int)>("exit")(status);
  std::abort();  // exit does not return
}

ssize_t read(int fd, void* buf, size_t count) {
  if (Fails("read")) return TheFault.error == 0 ? 0 : -1;
  return Next<ssize_t(int, void*, size_t)>("read")(fd, buf, count);
}

ssize_t write(int fd, const void* buf, size_t count) {
  if (Fails("write")) return TheFault.error == 0 ? 0 : -1;
  return Next<ssize_t(int, const void*, size_t)>("write")(fd, buf, count);
}

// The descriptor is closed even when close reports an error, as on Linux.
int close(int fd) {
  const bool fails = Fails("close");
  const int error = errno;
  const int result = Next<int(int)>("close")(fd);
  if (!fails) return result;
  errno = error;
  return -1;
}

size_t fread(void* buf, size_t size, size_t n, FILE* stream) {
  if (Fails("fread")) {
    MarkFailed(stream);
    return 0;
  }
  return Next<size_t(void*, size_t, size_t, FILE*)>("fread")(buf, size, n,
                                                             stream);
}

size_t fwrite(const void* buf, size_t size, size_t n, FILE* stream) {
  if (Fails("fwrite")) {
    MarkFailed(stream);
    return 0;
  }
  return Next<size_t(const void*, size_t, size_t, FILE*)>("fwrite")(buf, size,
                                                                    n, stream);
}

// What the stream held is lost, as when the write under a flush fails.
int fflush(FILE* stream) {
  if (stream != nullptr && Fails("fflush")) {
    __fpurge(stream);
    MarkFailed(stream);
    return EOF;
  }
  return Next<int(FILE*)>("fflush")(stream);
}

int getc(FILE* stream) {
  if (Fails("getc")) {
    MarkFailed(stream);
    return EOF;
  }
  return Next<int(FILE*)>("getc")(stream);
}

int fseek(FILE* stream, long offset, int whence) {
  if (Fails("fseek")) return -1;
  return Next<int(FILE*, long, int)>("fseek")(stream, offset, whence);
}

FILE* tmpfile() {
  if (Fails("tmpfile")) return nullptr;
  return Next<FILE*()>("tmpfile")();
}

FILE* fmemopen(void* buffer, size_t size, const char* mode) {
  if (Fails("fmemopen")) return nullptr;
  return Next<FILE*(void*, size_t, const char*)>("fmemopen")(buffer, size,
                                                             mode);
}

int pipe(int fds[2]) {
  if (Fails("pipe")) return -1;
  return Next<int(int*)>("pipe")(fds);
}

pid_t waitpid(pid_t pid, int* status, int options) {
  if (Fails("waitpid")) return -1;
  return Next<pid_t(pid_t, int*, int)>("waitpid")(pid, status, options);
}

void* mmap(void* address, size_t length, int protection, int flags, int fd,
           off_t offset) {
  if (Fails("mmap")) return MAP_FAILED;
  return Next<void*(void*, size_t, int, int, int, off_t)>("mmap")(
      address, length, protection, flags, fd, offset);
}

int mprotect(void* address, size_t length, int protection) {
  if (Fails("mprotect")) return -1;
  return Next<int(void*, size_t, int)>("mprotect")(address, length, protection);
}

int fstat(int fd, struct stat* file) {
  if (Fails("fstat")) return -1;
  return Next<int(int, struct stat*)>("fstat")(fd, file);
}

int getrlimit(__rlimit_resource_t resource, struct rlimit* limit) {
  if (Fails("getrlimit")) return -1;
  return Next<int(__rlimit_resource_t, struct rlimit*)>("getrlimit")(resource,
                                                                     limit);
}

int fsync(int fd) {
  if (Fails("fsync")) return -1;
  return Next<int(int)>("fsync")(fd);
}

ssize_t pwrite(int fd, const void* buf, size_t count, off_t offset) {
  if (Fails("pwrite")) return TheFault.error == 0 ? 0 : -1;
  return Next<ssize_t(int, const void*, size_t, off_t)>("pwrite")(
      fd, buf, count, offset);
}

int unlink(const char* path) {
  if (Fails("unlink")) return -1;
  return Next<int(const char*)>("unlink")(path);
}

FILE* fdopen(int fd, const char* mode) {
  if (Fails("fdopen")) return nullptr;
  return Next<FILE*(int, const char*)>("fdopen")(fd, mode);
}

int flock(int fd, int operation) {
  if (Fails("flock")) return -1;
  return Next<int(int, int)>("flock")(fd, operation);
}

ssize_t pread(int fd, void* buf, size_t count, off_t offset) {
  if (Fails("pread")) return TheFault.error == 0 ? 0 : -1;
  return Next<ssize_t(int, void*, size_t, off_t)>("pread")(fd, buf, count,
                                                           offset);
}

int stat(const char* path, struct stat* file) {
  if (Fails("stat")) return -1;
  return Next<int(const char*, struct stat*)>("stat")(path, file);
}

int poll(struct pollfd* fds, nfds_t count, int timeout) {
  if (Fails("poll")) return -1;
  return Next<int(struct pollfd*, nfds_t, int)>("poll")(fds, count, timeout);
}

int ftruncate(int fd, off_t length) {
  if (Fails("ftruncate")) return -1;
  return Next<int(int, off_t)>("ftruncate")(fd, length);
}

}  // extern "C"
