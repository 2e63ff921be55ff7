// libFuzzer target of the coverage reader: the bytes of one input are a
// coverage file of fsmgen-cov --format=json, read against the pump's
// description as fsmgen-dot and fsmgen-sim read --coverage. What must hold
// for any input: it is read (0) or refused (1), never more; one read has
// this machine and digest, counts only the pump's transitions, and greys
// only its plain states; and fsmgen-cov's own document of the pump reads
// with every transition counted and every state never entered. The target
// aborts (a finding) when one does not hold.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_set>

#include "base/run.h"
#include "cov/coverage_count.h"
#include "cov/coverage_report.h"
#include "fuzz_pump.h"
#include "traces/coverage_file.h"
#include "traces/description_digest.h"

namespace {

int Report = -1;
std::string Digest;
std::unordered_set<const ModelNode*> Transitions;
std::unordered_set<const ModelNode*> PlainStates;

[[noreturn]] void Violated(const char* what) {
  dprintf(Report, "fuzz_coverage: %s\n", what);
  std::abort();
}

// The input read; its status.
int Read(const std::string& text) {
  CoverageFile coverage;
  const int status = ReadCoverageText(text, "coverage", "fuzz", coverage);
  if (status != 0 && status != 1) Violated("a status other than 0 or 1");
  if (status != 0) return status;
  if (coverage.document["machine"] != "PumpFsm" ||
      coverage.document["digest"] != Digest)
    Violated("read with another machine or digest");
  for (const auto& counted : coverage.counts)
    if (Transitions.count(counted.first) == 0)
      Violated("a count of no transition of the pump");
  for (const ModelNode* state : coverage.neverEntered)
    if (PlainStates.count(state) == 0)
      Violated("a grey record that is no plain state");
  return status;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Report = dup(2);
  if (!ReadPump()) Violated("the pump is refused");
  Digest = DescriptionDigest();
  ForEachState([](const ModelNode* state) {
    if (IsPlainState(state)) PlainStates.insert(state);
    ForEachTransition(state, [](const ModelNode* t) { Transitions.insert(t); });
  });
  ErrorOut = std::fopen("/dev/null", "w");  // the refusals' messages
  const CoverageCount nothing;
  CoverageFile coverage;
  if (ReadCoverageText(CoverageJson(nothing, Digest), "own", "fuzz",
                       coverage) != 0 ||
      coverage.counts.size() != Transitions.size() ||
      coverage.neverEntered != PlainStates)
    Violated("fsmgen-cov's own document reads otherwise");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Read(std::string(reinterpret_cast<const char*>(data), size));
  return 0;
}
