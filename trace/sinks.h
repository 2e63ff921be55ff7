// The sinks of the trace wrappers that fsmgen-trace writes: where a traced
// machine's events go. Copied verbatim into every <machine>Trace.h, so
// guarded on its own: two traced machines in one file share it.
// C++11, the standard library's C headers only; nothing here allocates or
// throws.
#ifndef FSMGEN_TRACE_SINKS_1
#define FSMGEN_TRACE_SINKS_1 1

#include <stdint.h>
#include <stdio.h>

namespace fsmgen_trace {

// A traced machine as its trace names it: the machine name, the digest of
// its description, and the names behind the numbers of its events and
// plain states.
struct Machine {
  const char* name;
  const char* digest;
  unsigned eventCount;
  const char* const* events;
  unsigned stateCount;  // a state numbered stateCount is none of them
  const char* const* states;
};

// One event fired through the wrapper: its number counted from 1, the
// event, and the states before and after it, each as a number and by its
// StateName().
struct Step {
  unsigned long long seq;
  unsigned event;
  unsigned from;
  unsigned to;
  const char* eventName;
  const char* fromName;
  const char* toName;
};

// One line of text composed on the stack: room for three names of 254
// characters and the rest of a trace line.
class Line {
 public:
  Line() : size_(0) {}
  void Text(const char* text) {
    while (*text != '\0' && size_ < kRoom) bytes_[size_++] = *text++;
  }
  void Number(unsigned long long number) {
    char digits[20];
    unsigned count = 0;
    do {
      digits[count++] = static_cast<char>('0' + number % 10);
      number /= 10;
    } while (number != 0);
    while (count > 0 && size_ < kRoom) bytes_[size_++] = digits[--count];
  }
  const char* data() const { return bytes_; }
  unsigned size() const { return size_; }

 private:
  enum { kRoom = 1024 };
  char bytes_[kRoom];
  unsigned size_;
};

// The first line of a JSON Lines trace.
inline void HeadLine(Line& line, const Machine& machine) {
  line.Text("{\"fsmgen-trace\":1,\"machine\":\"");
  line.Text(machine.name);
  line.Text("\",\"digest\":\"");
  line.Text(machine.digest);
  line.Text("\"}\n");
}

// One event's line; its time only when timed.
inline void StepLine(Line& line, const Step& step, bool timed,
                     unsigned long long time) {
  line.Text("{\"seq\":");
  line.Number(step.seq);
  line.Text(",\"event\":\"");
  line.Text(step.eventName);
  line.Text("\",\"from\":\"");
  line.Text(step.fromName);
  line.Text("\",\"to\":\"");
  line.Text(step.toName);
  if (timed) {
    line.Text("\",\"time\":");
    line.Number(time);
    line.Text("}\n");
  } else {
    line.Text("\"}\n");
  }
}

// The program's clock for the "time" of each line, in a unit of its own.
typedef unsigned long long (*Clock)();

// What a JSON Lines sink does with each event: the line made, with the
// time when there is a clock, and handed to Out's Put.
template <class Out>
class JsonLinesSink {
 public:
  void Begin(const Machine& machine) {
    Line line;
    HeadLine(line, machine);
    static_cast<Out*>(this)->Put(line);
  }
  void Record(const Step& step) {
    Line line;
    StepLine(line, step, clock_ != 0, clock_ != 0 ? clock_() : 0);
    static_cast<Out*>(this)->Put(line);
  }

 protected:
  JsonLinesSink(Clock clock, bool flushEachLine)
      : clock_(clock), flush_(flushEachLine) {}
  Clock clock_;
  bool flush_;
};

// A JSON Lines trace written to a FILE*, one fwrite per line; flushed after
// each line when asked (for a trace that is followed while it is written).
class JsonLinesFile : public JsonLinesSink<JsonLinesFile> {
 public:
  explicit JsonLinesFile(FILE* out, Clock clock = 0, bool flushEachLine = false)
      : JsonLinesSink<JsonLinesFile>(clock, flushEachLine), out_(out) {}

 private:
  friend class JsonLinesSink<JsonLinesFile>;
  void Put(const Line& line) {
    fwrite(line.data(), 1, line.size(), out_);
    if (flush_) fflush(out_);
  }
  FILE* out_;
};

// A JSON Lines trace written to a stream with write() and flush(), such as
// a std::ostream (this header includes no iostream itself).
template <class Stream>
class JsonLinesStream : public JsonLinesSink<JsonLinesStream<Stream> > {
 public:
  explicit JsonLinesStream(Stream& out, Clock clock = 0,
                           bool flushEachLine = false)
      : JsonLinesSink<JsonLinesStream<Stream> >(clock, flushEachLine),
        out_(&out) {}

 private:
  friend class JsonLinesSink<JsonLinesStream<Stream> >;
  void Put(const Line& line) {
    out_->write(line.data(), line.size());
    if (this->flush_) out_->flush();
  }
  Stream* out_;
};

// Each event handed to a function of the program's, with a pointer of its
// own.
class Callback {
 public:
  typedef void (*Function)(const Machine& machine, const Step& step,
                           void* context);
  explicit Callback(Function function, void* context = 0)
      : function_(function), context_(context), machine_(0) {}
  void Begin(const Machine& machine) { machine_ = &machine; }
  void Record(const Step& step) { function_(*machine_, step, context_); }

 private:
  Function function_;
  void* context_;
  const Machine* machine_;
};

// The last Size events as numbers, in a fixed array: no heap, no stdio, no
// exceptions. Dump writes them as text (docs/traces.md) through a function
// of the program's; fsmgen-trace --decode turns that into a trace.
template <unsigned Size>
class Ring {
 public:
  Ring() : machine_(0), next_(0), kept_(0), total_(0) {}
  void Begin(const Machine& machine) { machine_ = &machine; }
  void Record(const Step& step) {
    Entry& entry = entries_[next_];
    entry.seq = static_cast<uint32_t>(step.seq);
    entry.event = static_cast<uint16_t>(step.event);
    entry.from = static_cast<uint16_t>(step.from);
    entry.to = static_cast<uint16_t>(step.to);
    if (++next_ == Size) next_ = 0;
    if (kept_ < Size) ++kept_;
    ++total_;
  }
  // How many events it keeps now.
  unsigned size() const { return kept_; }

  // Writes the dump, a line or less at a time: write(text, size, context).
  typedef void (*Write)(const char* text, unsigned size, void* context);
  void Dump(Write write, void* context) const {
    Line head;
    head.Text("fsmgen-ring 1 ");
    head.Text(machine_ != 0 ? machine_->name : "?");
    head.Text(" ");
    head.Text(machine_ != 0 ? machine_->digest : "?");
    head.Text(" ");
    head.Number(total_ - kept_);
    head.Text("\n");
    write(head.data(), head.size(), context);
    unsigned at = kept_ < Size ? 0 : next_;
    for (unsigned i = 0; i < kept_; ++i) {
      const Entry& entry = entries_[at];
      if (++at == Size) at = 0;
      const unsigned long long fields[] = {entry.seq, entry.event, entry.from,
                                           entry.to};
      Line line;
      for (unsigned k = 0; k < 4; ++k) {
        if (k != 0) line.Text(" ");
        line.Number(fields[k]);
      }
      line.Text("\n");
      write(line.data(), line.size(), context);
    }
  }

 private:
  struct Entry {
    uint32_t seq;
    uint16_t event;
    uint16_t from;
    uint16_t to;
  };
  const Machine* machine_;
  Entry entries_[Size];
  unsigned next_;
  unsigned kept_;
  unsigned long long total_;
};

}  // namespace fsmgen_trace

#endif  // FSMGEN_TRACE_SINKS_1
