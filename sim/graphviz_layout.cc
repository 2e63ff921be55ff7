#include "sim/graphviz_layout.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/run.h"

extern char** environ;

namespace {

[[noreturn]] void Fail(const char* what, const char* detail) {
  std::fprintf(ErrorOut, "fsmgen-sim: %s%s\n", what, detail);
  EndRun(1);
}

std::string Missing(const std::string& detail) {
  return "cannot run dot (" + detail +
         "); the diagram is laid out by Graphviz: install the package "
         "graphviz";
}

// The graph in an unnamed temporary file, read from its start: dot's
// standard input. A file, not a pipe, so that dot can never block on its
// output while we still feed it.
FILE* GraphFile(const std::string& dot) {
  errno = 0;
  FILE* file = std::tmpfile();
  if (file == nullptr ||
      std::fwrite(dot.data(), 1, dot.size(), file) != dot.size() ||
      std::fflush(file) != 0 || std::fseek(file, 0, SEEK_SET) != 0)
    Fail("cannot write the graph for dot: ",
         std::strerror(errno != 0 ? errno : EIO));
  return file;
}

// Starts dot in a process group of its own, with the graph file as
// standard input, the write end of output as standard output and its
// messages dropped (a failing dot prints hundreds of lines). Returns its
// process id, or 0 with the failure set when it cannot be started.
pid_t StartDot(FILE* graph, const int output[2], std::string& failure) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fileno(graph), STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, output[0]);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null",
                                   O_WRONLY, 0);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attributes, 0);
  char program[] = "dot";
  char format[] = "-Tsvg";
  char* argv[] = {program, format, nullptr};
  pid_t pid = 0;
  const int error =
      posix_spawnp(&pid, program, &actions, &attributes, argv, environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (error == 0) return pid;
  failure = Missing(std::strerror(error));
  return 0;
}

using Clock = std::chrono::steady_clock;

// Waits until fd can be read or the deadline passes; false at the deadline.
bool AwaitInput(int fd, Clock::time_point deadline) {
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - Clock::now());
    if (left.count() <= 0) return false;
    pollfd p{fd, POLLIN, 0};
    const int ready = poll(&p, 1, int(left.count()));
    if (ready > 0) return true;
    if (ready < 0 && errno != EINTR)
      Fail("cannot read the output of dot: ", std::strerror(errno));
  }
}

// dot's whole output, or false when the deadline passed first.
bool ReadAll(int fd, Clock::time_point deadline, std::string& text) {
  char buffer[65536];
  for (;;) {
    if (!AwaitInput(fd, deadline)) return false;
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got > 0) {
      text.append(buffer, size_t(got));
    } else if (got == 0) {
      return true;
    } else if (errno != EINTR) {
      Fail("cannot read the output of dot: ", std::strerror(errno));
    }
  }
}

int Await(pid_t pid) {
  int status;
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) Fail("lost the dot process: ", std::strerror(errno));
  return status;
}

// Why dot's run gave no picture, or empty when it succeeded.
std::string Outcome(int status) {
  if (WIFEXITED(status) && WEXITSTATUS(status) == 127)
    return Missing("exit status 127");
  if (WIFSIGNALED(status))
    return "dot failed to lay out the diagram: killed by signal " +
           std::to_string(WTERMSIG(status));
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return "dot failed to lay out the diagram: exit status " +
           std::to_string(WEXITSTATUS(status));
  return "";
}

// The one whole <svg> element of dot's output, or a failure: anything else
// would break the page around it.
Layout SvgElement(const std::string& output) {
  const size_t start = output.find("<svg");
  const size_t end = output.rfind("</svg>");
  if (start == std::string::npos || end == std::string::npos || end < start)
    return {"", "dot wrote no SVG"};
  return {output.substr(start, end + 6 - start) + "\n", ""};
}

}  // namespace

Layout LayOutAsSvg(const std::string& dot) {
  FILE* graph = GraphFile(dot);
  int output[2];
  if (pipe(output) != 0) Fail("cannot make a pipe: ", std::strerror(errno));
  std::string failure;
  const pid_t pid = StartDot(graph, output, failure);
  close(output[1]);
  std::fclose(graph);
  std::string text;
  const bool whole =
      pid != 0 &&
      ReadAll(output[0], Clock::now() + std::chrono::seconds(kLayoutSeconds),
              text);
  close(output[0]);
  if (pid == 0) return {"", failure};
  if (!whole) kill(-pid, SIGKILL);
  const int status = Await(pid);
  if (!whole)
    return {"", "dot took longer than " + std::to_string(kLayoutSeconds) +
                    " s to lay out the diagram"};
  failure = Outcome(status);
  if (!failure.empty()) return {"", failure};
  return SvgElement(text);
}
