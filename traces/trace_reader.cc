/*
 * Turns a trace's bytes into heads, steps and problems, and writes the lines that readers read
 * back. TraceLineCutter cuts incoming bytes at newlines and hands each line to TraceReader. The
 * reader's Line-filling Read first tries WrittenForm, a hand parser for exactly the writers'
 * layout, and falls back to a full JSON parse for anything else. The reader keeps the line count,
 * the head and whether an unknown version ended the trace. ReadTraceFile and ReadTraceText are the
 * two ways to feed a cutter, and TraceStepLine writes keys in the order WrittenForm expects.
 */
#include "traces/trace_reader.h"

#include <cerrno>
#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

// What is wrong with a member of an event line, or nothing.
std::optional<std::string> ReadName(const Json& line, const char* member,
                                    std::string& name) {
  const auto found = line.find(member);
  // A missing member and a present but empty or non-string one get different messages.
  if (found == line.end()) return std::string("no \"") + member + "\" member";
  if (!found->is_string() || found->get_ref<const std::string&>().empty())
    return std::string("\"") + member + "\" is not a non-empty string";
  name = found->get<std::string>();
  return std::nullopt;
}

std::optional<std::string> ReadNumber(const Json& line, const char* member,
                                      std::optional<uint64_t>& number) {
  const auto found = line.find(member);
  if (found == line.end()) return std::nullopt;
  if (!found->is_number_unsigned())
    return std::string("\"") + member + "\" is not an integer from 0";
  number = found->get<uint64_t>();
  return std::nullopt;
}

// The event line as the trace writers write it, read without building a
// JSON document: {"seq":N,"event":"E","from":"A","to":"B"} with "seq"
// optional and ",\"time\":T" before the brace, each name printable ASCII
// without a quote or backslash, each number decimal without a leading
// zero and below 10^19. False for any other text, which the JSON reader
// then reads: what this takes, that reader reads the same.
class WrittenForm {
 public:
  explicit WrittenForm(std::string_view text) : rest_(text) {}

  bool Read(TraceStep& step) {
    if (!Take("{\"")) return false;
    if (Take("seq\":")) {
      uint64_t seq;
      if (!Number(seq) || !Take(",\"")) return false;
      step.seq = seq;
    }
    if (!Take("event\":\"") || !Name(step.event) || !Take("\",\"from\":\"") ||
        !Name(step.from) || !Take("\",\"to\":\"") || !Name(step.to) ||
        !Take("\""))
      return false;
    if (Take(",\"time\":")) {
      uint64_t time;
      if (!Number(time)) return false;
      step.time = time;
    }
    // Any trailing byte, even a space, fails here and sends the line to the JSON reader, which
    // accepts whitespace but not other text.
    return Take("}") && rest_.empty();
  }

 private:
  bool Take(std::string_view text) {
    if (rest_.substr(0, text.size()) != text) return false;
    rest_.remove_prefix(text.size());
    return true;
  }
  bool Name(std::string& name) {
    size_t size = 0;
    // Only printable ASCII without a quote or backslash is taken, so any escape or non-ASCII byte
    // fails the name and the JSON reader decodes the line instead.
    while (size < rest_.size() && rest_[size] >= 0x20 && rest_[size] < 0x7f &&
           rest_[size] != '"' && rest_[size] != '\\')
      ++size;
    if (size == 0) return false;
    name.assign(rest_.data(), size);
    rest_.remove_prefix(size);
    return true;
  }
  bool Number(uint64_t& number) {
    size_t size = 0;
    number = 0;
    while (size < rest_.size() && rest_[size] >= '0' && rest_[size] <= '9')
      number = number * 10 + uint64_t(rest_[size++] - '0');
    // Nineteen digits stay below 2^64, so an accepted value never wrapped; longer runs, or a
    // leading zero as in 01, are left to the JSON reader, which reports them.
    if (size == 0 || size > 19 || (size > 1 && rest_[0] == '0')) return false;
    rest_.remove_prefix(size);
    return true;
  }

  std::string_view rest_;
};

TraceReader::Line Problem(size_t line, std::string what) {
  return {TraceReader::Kind::kProblem, {}, TraceProblem{line, std::move(what)}};
}

}  // namespace

void TraceReader::Read(std::string_view text, bool tooLong, Line& line) {
  const size_t number = line_ + 1;
  if (!ended_ && !tooLong && number != 1 && !text.empty()) {
    TraceStep& step = line.step;
    step.line = number;
    // seq and time may still hold the previous line's values; event, from and to are overwritten
    // in place, keeping their memory.
    step.seq.reset();
    step.time.reset();
    if (WrittenForm(text).Read(step)) {
      line_ = number;
      line.kind = Kind::kStep;
      line.problem.reset();
      return;
    }
  }
  line = Read(text, tooLong);
}

TraceReader::Line TraceReader::Read(std::string_view text, bool tooLong) {
  const size_t number = ++line_;
  if (ended_) return {Kind::kIgnored, {}, {}};
  if (tooLong)
    return Problem(number,
                   "longer than " + std::to_string(kTraceLineLimit) + " bytes");
  if (text.empty()) return Problem(number, "an empty line");
  if (number != 1) {
    TraceStep step;
    step.line = number;
    if (WrittenForm(text).Read(step)) return {Kind::kStep, std::move(step), {}};
  }
  Json line = Json::parse(text, nullptr, false);
  if (line.is_discarded()) return Problem(number, "not a JSON object");
  if (!line.is_object()) return Problem(number, "not a JSON object");
  if (const auto version = line.find("fsmgen-trace"); version != line.end()) {
    if (number != 1)
      return Problem(number, "a trace head after the first line");
    // Any version other than the integer 1 sets ended_, so every later line comes back kIgnored.
    if (!version->is_number_integer() || version->get<int64_t>() != 1) {
      ended_ = true;
      return Problem(number, "not a trace of format version 1: " +
                                 version->dump() + "; nothing more is read");
    }
    TraceHead head;
    const auto machine = line.find("machine");
    const auto digest = line.find("digest");
    // A head lacking either string is a problem and leaves head_ unset; the trace is not ended.
    if (machine == line.end() || !machine->is_string() ||
        digest == line.end() || !digest->is_string())
      return Problem(number, "a trace head without \"machine\" and \"digest\"");
    head.machine = machine->get<std::string>();
    head.digest = digest->get<std::string>();
    head_ = std::move(head);
    return {Kind::kHead, {}, {}};
  }
  TraceStep step;
  step.line = number;
  // All five reads run, and the first problem in this order is reported: a missing "from" wins
  // over a bad "time".
  for (const auto& problem :
       {ReadName(line, "event", step.event), ReadName(line, "from", step.from),
        ReadName(line, "to", step.to), ReadNumber(line, "seq", step.seq),
        ReadNumber(line, "time", step.time)})
    if (problem) return Problem(number, *problem);
  // An event on the first line is read all the same; the trace's machine
  // and digest stay unknown.
  std::optional<TraceProblem> noHead;
  if (number == 1)
    noHead = TraceProblem{1, "not a trace head; machine and digest unknown"};
  return {Kind::kStep, std::move(step), std::move(noHead)};
}

void TraceLineCutter::Feed(std::string_view bytes) {
  while (!bytes.empty()) {
    const size_t end = bytes.find('\n');
    const std::string_view piece = bytes.substr(0, end);
    // A line past the limit keeps only what fit before it, and tooLong_ makes the reader report it
    // as one problem.
    if (text_.size() + piece.size() > kTraceLineLimit)
      tooLong_ = true;
    else
      text_ += piece;
    // With no newline left, the partial line waits in text_ for the next Feed or for Finish.
    if (end == std::string_view::npos) return;
    Take();
    bytes.remove_prefix(end + 1);
  }
}

void TraceLineCutter::Finish() {
  // A trace ending in a newline leaves text_ empty, so no empty last line is reported.
  if (!text_.empty() || tooLong_) Take();
}

void TraceLineCutter::Take() {
  reader_.Read(text_, tooLong_, line_);
  if (line_.problem) onProblem_(*line_.problem);
  if (line_.kind == TraceReader::Kind::kStep) onStep_(line_.step);
  text_.clear();
  tooLong_ = false;
}

bool ReadTraceFile(FILE* in, TraceReader& reader, const TraceStepVisit& onStep,
                   const TraceProblemVisit& onProblem) {
  TraceLineCutter cutter(reader, onStep, onProblem);
  char block[8192];
  for (;;) {
    errno = 0;
    const size_t got = std::fread(block, 1, sizeof block, in);
    cutter.Feed(std::string_view(block, got));
    // A short read means end of file or an error; the bytes it got were already fed.
    if (got == sizeof block) continue;
    if (!std::ferror(in)) break;
    if (errno != EINTR) return false;
    std::clearerr(in);  // interrupted: read again
  }
  cutter.Finish();
  return true;
}

void ReadTraceText(std::string_view text, TraceReader& reader,
                   const TraceStepVisit& onStep,
                   const TraceProblemVisit& onProblem) {
  TraceLineCutter cutter(reader, onStep, onProblem);
  cutter.Feed(text);
  cutter.Finish();
}

std::string TraceProblemMessage(std::string_view name,
                                const TraceProblem& problem) {
  return std::string(name) + ":" + std::to_string(problem.line) + ": " +
         problem.what;
}

std::string TraceHeadMismatch(const std::optional<TraceHead>& head,
                              std::string_view machine,
                              std::string_view digest) {
  const std::string ours = "this description's " + std::string(machine) +
                           " with digest " + std::string(digest);
  if (!head) return "a trace without a head, so perhaps not of " + ours;
  if (head->machine == machine && head->digest == digest) return "";
  return "a trace of " + head->machine + " with digest " + head->digest +
         ", not of " + ours;
}

std::string TraceHeadLine(std::string_view machine, std::string_view digest) {
  Json head;
  head["fsmgen-trace"] = kTraceFormatVersion;
  head["machine"] = machine;
  head["digest"] = digest;
  return head.dump() + "\n";
}

std::string TraceStepLine(const TraceStep& step) {
  Json line;
  // Keys go in WrittenForm's order and dump() adds no spaces, so the reader takes this line on its
  // fast path whenever the names pass WrittenForm's Name.
  if (step.seq) line["seq"] = *step.seq;
  line["event"] = step.event;
  line["from"] = step.from;
  line["to"] = step.to;
  if (step.time) line["time"] = *step.time;
  return line.dump() + "\n";
}
