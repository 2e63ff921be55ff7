// Runs a traced machine with the sink its command line names and writes
// what the sink recorded to a file: the trace of the JSON Lines sinks and
// the callback's, or the ring's dump. C++11, as the wrapper promises.
//
//   <program> file|stream|callback|ring <output> [plant]
//
// With plant, the driver puts the machine into a state by SetState between
// two events, which the replay must show as one divergence.
#pragma once

#include <cstdio>
#include <cstring>
#include <fstream>
#include <ostream>

namespace sink_runner {

inline void WriteStep(const fsmgen_trace::Machine&,
                      const fsmgen_trace::Step& step, void* out) {
  fsmgen_trace::Line line;
  fsmgen_trace::StepLine(line, step, false, 0);
  std::fwrite(line.data(), 1, line.size(), static_cast<FILE*>(out));
}

inline void WriteDump(const char* text, unsigned size, void* out) {
  std::fwrite(text, 1, size, static_cast<FILE*>(out));
}

// Drive is a class with a static template Run(machine, plant).
template <template <class> class Traced, class Drive>
int Run(int argc, char** argv) {
  if (argc < 3) return 2;
  const char* sink = argv[1];
  const bool plant = argc > 3 && std::strcmp(argv[3], "plant") == 0;
  if (std::strcmp(sink, "stream") == 0) {
    std::ofstream out(argv[2], std::ios::binary);
    Traced<fsmgen_trace::JsonLinesStream<std::ostream> > machine(
        (fsmgen_trace::JsonLinesStream<std::ostream>(out)));
    Drive::Run(machine, plant);
    return out.good() ? 0 : 1;
  }
  FILE* out = std::fopen(argv[2], "wb");
  if (out == 0) return 1;
  if (std::strcmp(sink, "file") == 0) {
    Traced<fsmgen_trace::JsonLinesFile> machine(
        (fsmgen_trace::JsonLinesFile(out)));
    Drive::Run(machine, plant);
  } else if (std::strcmp(sink, "callback") == 0) {
    fsmgen_trace::Line head;
    Traced<fsmgen_trace::Callback> machine(
        (fsmgen_trace::Callback(WriteStep, out)));
    fsmgen_trace::HeadLine(head, machine.FsmgenTraceMachine());
    std::fwrite(head.data(), 1, head.size(), out);
    Drive::Run(machine, plant);
  } else if (std::strcmp(sink, "ring") == 0) {
    static Traced<fsmgen_trace::Ring<64> > machine;
    Drive::Run(machine, plant);
    machine.FsmgenTraceSink().Dump(WriteDump, out);
  } else {
    return 2;
  }
  return std::fclose(out) == 0 ? 0 : 1;
}

}  // namespace sink_runner
