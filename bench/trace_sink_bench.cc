// What recording one event costs through the JSON Lines sink (to a FILE*
// in a temporary file) and through the ring buffer, beside the same event
// on the machine without the wrapper: the median over 1000 batches of 1000
// events each, a million events per sink. Exits 1 when a sink is over its
// limit (the JSON Lines sink 1 us, the ring buffer 20 ns an event, over the
// plain machine's time).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "benchFsmTrace.h"

namespace {

constexpr int kBatches = 1000;
constexpr int kEvents = 1000;

// The median time of one event in ns, over the batches.
template <class Machine>
double MedianEventNs(Machine& machine) {
  std::vector<double> batches;
  for (int b = 0; b < kBatches; ++b) {
    const auto start = std::chrono::steady_clock::now();
    for (int e = 0; e < kEvents; ++e) machine.Go();
    const auto end = std::chrono::steady_clock::now();
    batches.push_back(
        std::chrono::duration<double, std::nano>(end - start).count() /
        kEvents);
  }
  std::nth_element(batches.begin(), batches.begin() + kBatches / 2,
                   batches.end());
  return batches[kBatches / 2];
}

bool Report(const char* sink, double ns, double plain, double limit) {
  const double cost = ns - plain;
  const bool within = cost <= limit;
  std::printf(
      "%-16s %8.1f ns an event, %8.1f ns over the plain machine "
      "(limit %.0f ns)%s\n",
      sink, ns, cost, limit, within ? "" : "  OVER THE LIMIT");
  return within;
}

}  // namespace

int main() {
  BenchFsm plain;
  MedianEventNs(plain);  // warm up
  const double plainNs = MedianEventNs(plain);
  std::printf("%-16s %8.1f ns an event\n", "plain machine", plainNs);

  FILE* out = std::tmpfile();
  if (out == nullptr) return 2;
  TracedBenchFsm<fsmgen_trace::JsonLinesFile> json(
      (fsmgen_trace::JsonLinesFile(out)));
  const double jsonNs = MedianEventNs(json);
  std::fclose(out);

  static TracedBenchFsm<fsmgen_trace::Ring<4096> > ring;
  const double ringNs = MedianEventNs(ring);

  const bool within = Report("JSON Lines sink", jsonNs, plainNs, 1000) &
                      Report("ring buffer sink", ringNs, plainNs, 20);
  return within ? 0 : 1;
}
