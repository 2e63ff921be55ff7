#include "sim/graphviz_layout.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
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

[[noreturn]] void Missing(const char* detail) {
  std::fprintf(ErrorOut,
               "fsmgen-sim: cannot run dot (%s); the diagram is laid out by "
               "Graphviz: install the package graphviz\n",
               detail);
  EndRun(1);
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

// Starts dot with the graph file as standard input and the write end of
// output as standard output; returns its process id.
pid_t StartDot(FILE* graph, const int output[2]) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fileno(graph), STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, output[0]);
  char program[] = "dot";
  char format[] = "-Tsvg";
  char* argv[] = {program, format, nullptr};
  pid_t pid;
  const int error =
      posix_spawnp(&pid, program, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) Missing(std::strerror(error));
  return pid;
}

std::string ReadAll(int fd) {
  std::string text;
  char buffer[65536];
  for (;;) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got > 0) {
      text.append(buffer, size_t(got));
    } else if (got == 0) {
      return text;
    } else if (errno != EINTR) {
      Fail("cannot read the output of dot: ", std::strerror(errno));
    }
  }
}

void AwaitSuccess(pid_t pid) {
  int status;
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) Fail("lost the dot process: ", std::strerror(errno));
  if (WIFEXITED(status) && WEXITSTATUS(status) == 127)
    Missing("exit status 127");
  if (WIFSIGNALED(status))
    Fail("dot failed to lay out the diagram: killed by signal ",
         std::to_string(WTERMSIG(status)).c_str());
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    Fail("dot failed to lay out the diagram: exit status ",
         std::to_string(WEXITSTATUS(status)).c_str());
}

}  // namespace

std::string LayOutAsSvg(const std::string& dot) {
  FILE* graph = GraphFile(dot);
  int output[2];
  if (pipe(output) != 0) Fail("cannot make a pipe: ", std::strerror(errno));
  const pid_t pid = StartDot(graph, output);
  close(output[1]);
  std::fclose(graph);
  std::string svg = ReadAll(output[0]);
  close(output[0]);
  AwaitSuccess(pid);
  // Anything but one whole <svg> element would break the page around it.
  const size_t start = svg.find("<svg");
  const size_t end = svg.rfind("</svg>");
  if (start == std::string::npos || end == std::string::npos || end < start)
    Fail("dot wrote no SVG", "");
  return svg.substr(start, end + 6 - start) + "\n";
}
