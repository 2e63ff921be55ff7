#include "check/system_headers.h"

#include <algorithm>
#include <iterator>

namespace {

// The headers included as <name.h>, one component, that a machine can name
// (a letter, then letters, digits and underscores), in the order of the
// bytes: those the C and C++ standard headers of g++ and clang++ include
// on Debian 12, found by tests/check/system_headers.py, and every other
// header of C23 and POSIX.1-2017.
constexpr std::string_view kSystemHeaders[] = {
    "aio.h",       "alloca.h",   "assert.h",   "complex.h",     "cpio.h",
    "ctype.h",     "dirent.h",   "dlfcn.h",    "endian.h",      "errno.h",
    "fcntl.h",     "features.h", "fenv.h",     "float.h",       "fmtmsg.h",
    "fnmatch.h",   "ftw.h",      "glob.h",     "grp.h",         "iconv.h",
    "inttypes.h",  "iso646.h",   "langinfo.h", "libgen.h",      "libintl.h",
    "limits.h",    "locale.h",   "math.h",     "monetary.h",    "mqueue.h",
    "ndbm.h",      "netdb.h",    "nl_types.h", "poll.h",        "pthread.h",
    "pwd.h",       "regex.h",    "sched.h",    "search.h",      "semaphore.h",
    "setjmp.h",    "signal.h",   "spawn.h",    "stdalign.h",    "stdarg.h",
    "stdatomic.h", "stdbit.h",   "stdbool.h",  "stdckdint.h",   "stddef.h",
    "stdint.h",    "stdio.h",    "stdlib.h",   "stdnoreturn.h", "string.h",
    "strings.h",   "stropts.h",  "syscall.h",  "syslimits.h",   "syslog.h",
    "tar.h",       "termios.h",  "tgmath.h",   "threads.h",     "time.h",
    "trace.h",     "uchar.h",    "ulimit.h",   "unistd.h",      "utime.h",
    "utmpx.h",     "wchar.h",    "wctype.h",   "wordexp.h"};

}  // namespace

bool IsSystemHeader(std::string_view file) {
  return std::binary_search(std::begin(kSystemHeaders),
                            std::end(kSystemHeaders), file);
}
