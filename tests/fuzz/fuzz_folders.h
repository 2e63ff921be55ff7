// The folders of a fuzz target whose runs write files.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// What such a target keeps from its start: standard error, for its
// findings; the folder libFuzzer started it in, which holds the corpus and
// the artifacts; and a folder of its own for the files of each run, under
// TMPDIR (or /tmp), removed at exit.
struct FuzzFolders {
  int report = -1;
  int home = -1;
  std::string scratch;
};

// Sets the folders up, from LLVMFuzzerInitialize; exits with a message
// that names target when the scratch folder cannot be made.
inline const FuzzFolders& SetUpFuzzFolders(const char* target) {
  static FuzzFolders folders;
  folders.report = dup(2);
  folders.home = open(".", O_RDONLY | O_DIRECTORY);
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern =
      std::string(tmp != nullptr ? tmp : "/tmp") + "/fsmgen-fuzz-XXXXXX";
  std::vector<char> path(pattern.begin(), pattern.end());
  path.push_back('\0');
  if (folders.home < 0 || mkdtemp(path.data()) == nullptr) {
    std::fprintf(stderr, "%s: scratch folder: ", target);
    std::perror(nullptr);
    std::exit(1);
  }
  folders.scratch = path.data();
  std::atexit([] { rmdir(folders.scratch.c_str()); });
  return folders;
}
