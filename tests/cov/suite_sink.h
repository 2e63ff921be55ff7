// The sink of the suites that fsmgen-test writes, when suite_coverage_test.py
// builds them against the trace wrapper: each machine a suite makes writes
// its own JSON Lines trace, <machine>-<n>.jsonl in the folder that
// FSMGEN_COV_TRACES names.
#ifndef FSMGEN_COV_SUITE_SINK_H
#define FSMGEN_COV_SUITE_SINK_H

#include <cstdio>
#include <cstdlib>
#include <string>

namespace fsmgen_cov_suite {

class Sink {
 public:
  Sink() : file_(nullptr) {}
  Sink(const Sink&) = delete;
  Sink& operator=(const Sink&) = delete;
  ~Sink() {
    delete lines_;
    if (file_ != nullptr) std::fclose(file_);
  }
  void Begin(const fsmgen_trace::Machine& machine) {
    static int made = 0;
    const std::string path = std::string(std::getenv("FSMGEN_COV_TRACES")) +
                             "/" + machine.name + "-" + std::to_string(++made) +
                             ".jsonl";
    file_ = std::fopen(path.c_str(), "w");
    if (file_ == nullptr) std::abort();
    lines_ = new fsmgen_trace::JsonLinesFile(file_);
    lines_->Begin(machine);
  }
  void Record(const fsmgen_trace::Step& step) { lines_->Record(step); }

 private:
  std::FILE* file_;
  fsmgen_trace::JsonLinesFile* lines_ = nullptr;
};

}  // namespace fsmgen_cov_suite

#endif
