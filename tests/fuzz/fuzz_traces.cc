// libFuzzer target of the trace format: the bytes of one input are a trace
// read by the one reader, and a ring buffer's dump decoded with the pump's
// description. What must hold for any input: the reader numbers each event
// and malformed line by its line, in order, within the lines read; each
// event it reads, written again by the trace writer, reads back the same;
// a dump that is not refused decodes to a trace that the reader reads with
// no malformed line. The target aborts (a finding) when one does not hold.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz_pump.h"
#include "trace/ring_decode.h"
#include "traces/description_digest.h"
#include "traces/trace_reader.h"

namespace {

int Report = -1;
std::string Digest;

[[noreturn]] void Violated(const char* what) {
  dprintf(Report, "fuzz_traces: %s\n", what);
  std::abort();
}

void ReadTrace(std::string_view text) {
  TraceReader reader;
  size_t last = 0;
  const auto inOrder = [&last, &reader](size_t line) {
    if (line < last || line == 0 || line > reader.lines())
      Violated("a line numbered out of order");
    last = line;
  };
  ReadTraceText(
      text, reader,
      [&inOrder](const TraceStep& step) {
        inOrder(step.line);
        if (step.event.empty() || step.from.empty() || step.to.empty())
          Violated("an event with an empty name");
        std::string line = TraceStepLine(step);
        line.pop_back();
        TraceReader again;
        again.Read(TraceHeadLine("M", "d"));
        const TraceReader::Line read = again.Read(line);
        if (read.kind != TraceReader::Kind::kStep ||
            read.step.event != step.event || read.step.from != step.from ||
            read.step.to != step.to || read.step.seq != step.seq ||
            read.step.time != step.time)
          Violated("an event written again reads otherwise");
      },
      [&inOrder](const TraceProblem& problem) { inOrder(problem.line); });
}

void DecodeDump(std::string_view text) {
  const RingDecoding decoding = DecodeRing(text, "dump", Digest);
  if (decoding.refused) return;
  TraceReader reader;
  ReadTraceText(
      decoding.trace, reader, [](const TraceStep&) {},
      [](const TraceProblem&) { Violated("a decoded trace is malformed"); });
  if (!reader.head() || reader.head()->digest != Digest)
    Violated("a decoded trace without the description's head");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Report = dup(2);
  if (!ReadPump()) Violated("the pump is refused");
  Digest = DescriptionDigest();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  ReadTrace(text);
  DecodeDump(text);
  return 0;
}
