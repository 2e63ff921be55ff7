// fsmgen-lsp: the language server of state-machine descriptions, speaking
// the Language Server Protocol on standard input and output.
#include <malloc.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "base/tool_options.h"
#include "lsp/language_requests.h"
#include "lsp/server.h"

namespace {

const char kHelp[] =
    "usage: fsmgen-lsp [--stdio]\n"
    "\n"
    "The language server of fsmgen's state-machine descriptions: speaks the\n"
    "Language Server Protocol on standard input and output for an editor,\n"
    "with fsmgen-check's findings as diagnostics, fsmgen-fmt's layout as\n"
    "formatting, and the outline, definitions, references, renaming, hover,\n"
    "completion, folding and semantic tokens of the names a description\n"
    "declares. Messages about the server itself go to standard error.\n"
    "\n"
    "  --stdio    accepted and ignored: standard input and output are the\n"
    "             one channel\n"
    "  -h, --help print this text\n"
    "  --version  print the version\n"
    "\n"
    "Exit status: 0 after the client's shutdown and exit, 1 at an exit or\n"
    "the end of the input without a shutdown before it, 2 the command line\n"
    "was refused, or standard input or output failed.\n";

// Writes all of bytes on standard output; false when that fails.
bool WriteAll(const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written =
        write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    done += static_cast<size_t>(written);
  }
  return true;
}

// Says on standard error when the input ended inside a message.
void ReportCutShort(const Server& server) {
  CutShortMessage cut;
  if (!server.CutShort(cut)) return;
  if (cut.inHeader)
    std::fprintf(stderr,
                 "fsmgen-lsp: the input ended inside a message's header, "
                 "after %zu bytes of it\n",
                 cut.received);
  else
    std::fprintf(stderr,
                 "fsmgen-lsp: the input ended inside a message: %s%zu bytes "
                 "expected, %zu received\n",
                 cut.overLimit ? "more than " : "", cut.expected, cut.received);
}

}  // namespace

int main(int argc, char** argv) {
  const ToolCommandLine tool{
      "fsmgen-lsp", kHelp, {{0, "stdio", nullptr, [](size_t) {}}}, 0};
  std::vector<const char*> files;
  if (const int status = ReadToolArguments(tool, argc, argv, files);
      status >= 0)
    return status;
  signal(SIGPIPE, SIG_IGN);
  // The reading thread allocates from the one heap: a heap of its own
  // would reserve 64 MiB of address space, which a limit on memory counts.
  mallopt(M_ARENA_MAX, 1);
  bool writeFailed = false;
  int inputError = 0;  // the reason standard input failed
  Server server(
      [&writeFailed](const std::string& framed) {
        if (!writeFailed && !WriteAll(framed)) writeFailed = true;
      },
      LanguageMethods(), true);
  std::vector<char> buffer(1 << 16);
  // What a request that runs long reads of the input meanwhile.
  server.SetInputPoll([&buffer] {
    pollfd ready = {STDIN_FILENO, POLLIN, 0};
    if (poll(&ready, 1, 0) <= 0) return std::string();
    const ssize_t got = read(STDIN_FILENO, buffer.data(), buffer.size());
    return std::string(buffer.data(), got > 0 ? static_cast<size_t>(got) : 0);
  });
  bool worked = false;  // since the heap's free memory went back
  while (!server.exited() && !writeFailed) {
    const Clock::time_point next = server.NextPublish();
    if (worked && next == Clock::time_point::max()) {
      // Nothing is due: the memory a reading or a large answer freed goes
      // back to the system, which the heap would keep for itself.
      malloc_trim(0);
      worked = false;
    }
    int timeout = -1;
    if (next != Clock::time_point::max()) {
      // In whole milliseconds, rounded up.
      const auto wait =
          std::chrono::ceil<std::chrono::milliseconds>(next - Clock::now());
      timeout = static_cast<int>(std::max<long long>(wait.count(), 0));
    }
    pollfd ready[2] = {{STDIN_FILENO, POLLIN, 0},
                       {server.ReadingsDescriptor(), POLLIN, 0}};
    const int count = poll(ready, ready[1].fd >= 0 ? 2 : 1, timeout);
    if (count < 0 && errno != EINTR) {
      inputError = errno;
      break;
    }
    const bool input = count > 0 && ready[0].revents != 0;
    ssize_t got = 0;
    if (input) {
      got = read(STDIN_FILENO, buffer.data(), buffer.size());
      if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      if (got < 0) {
        inputError = errno;
        break;
      }
      if (got == 0) {
        ReportCutShort(server);
        break;  // the end of the input
      }
    }
    // The server answers a request that memory fails with an error; memory
    // that fails even for that loses the answer, not the server.
    worked = true;
    try {
      server.TakeReadings();
      if (input)
        server.Receive(
            std::string_view(buffer.data(), static_cast<size_t>(got)),
            Clock::now());
      server.PublishDue(Clock::now());
    } catch (const std::bad_alloc&) {
      // coverage: unreachable, no test can make memory fail for that answer
      std::fputs("fsmgen-lsp: out of memory\n", stderr);
    }  // coverage: unreachable, only after the line above
  }
  if (inputError != 0) {
    std::fprintf(stderr, "fsmgen-lsp: standard input: %s\n",
                 std::strerror(inputError));
    return 2;
  }
  if (writeFailed) {
    std::fputs("fsmgen-lsp: standard output could not be written\n", stderr);
    return 2;
  }
  return server.ExitStatus();
}
