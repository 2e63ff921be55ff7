// A context base class whose actions record their names, for checking the
// order in which generated transitions call them. Plain C++98.
#ifndef RECORDER_H
#define RECORDER_H

#include <cstdio>
#include <string>

class Recorder {
 public:
  void Record(const char* action) {
    if (!log_.empty()) log_ += ",";
    log_ += action;
  }
  // Prints one line per event: the actions it ran and the state after it.
  void Report(const char* event, const char* state) {
    std::printf("%s: [%s] -> %s\n", event, log_.c_str(), state);
    log_.clear();
  }

 private:
  std::string log_;
};

#define ACTION(name) \
  void name() { Record(#name); }

#endif
