/*
 * Turns a ring sink's text dump into a JSON Lines trace. DecodeRing splits the text at newlines
 * and feeds each line to a Decoder. The first line must be the head naming this description's
 * machine and digest. Each later line holds four numbers that become one step with the model's
 * event and state names. A bad line is skipped and recorded; a bad head refuses the whole dump,
 * empties the trace and stops the lines after it.
 */
#include "trace/ring_decode.h"

#include <charconv>
#include <cstdint>

#include "model/model.h"
#include "trace/trace_header.h"
#include "traces/trace_reader.h"  // the writer of trace lines

namespace {

// The words of a line, separated by single spaces.
std::vector<std::string_view> Words(std::string_view line) {
  // Splits at every space, so two spaces in a row give an empty word and an empty line gives one
  // empty word, which ReadNumber refuses.
  std::vector<std::string_view> words;
  for (;;) {
    const size_t space = line.find(' ');
    words.push_back(line.substr(0, space));
    if (space == std::string_view::npos) return words;
    line.remove_prefix(space + 1);
  }
}

bool ReadNumber(std::string_view word, uint64_t& number) {
  const char* end = word.data() + word.size();
  // from_chars must consume the whole word: "12x" stops at x and fails, and so does a leading
  // sign.
  return !word.empty() && std::from_chars(word.data(), end, number).ptr == end;
}

class Decoder {
 public:
  Decoder(std::string_view name, const std::string& digest)
      : name_(name),
        digest_(digest),
        events_(TracedEvents()),
        states_(TracedStates()) {}

  // One line of the dump, its newline removed.
  void Take(std::string_view line) {
    ++line_;
    if (result.refused) return;
    if (line_ == 1) return Head(line);
    const std::vector<std::string_view> words = Words(line);
    uint64_t numbers[4];
    // The first four words are tested as numbers before the count is checked, so "6 x" is reported
    // as x being no number rather than as too few words.
    for (size_t i = 0; i < words.size() && i < 4; ++i)
      if (!ReadNumber(words[i], numbers[i]))
        return Skip("\"" + std::string(words[i]) + "\" is no number");
    if (words.size() != 4) return Skip("not four numbers: seq event from to");
    // Only the event number is bounded here; a state number out of range still decodes, through
    // StateName.
    if (numbers[1] >= events_.size())
      return Skip("no event numbered " + std::to_string(numbers[1]));
    TraceStep step;
    step.seq = numbers[0];
    step.event = events_[numbers[1]];
    step.from = StateName(numbers[2]);
    step.to = StateName(numbers[3]);
    result.trace += TraceStepLine(step);
  }

  void End() {
    // Only text with no line at all is refused here: a lone newline still reaches Head as an empty
    // line and is refused there.
    if (line_ == 0) Refuse("empty: no \"fsmgen-ring 1\" line");
  }

  RingDecoding result;

 private:
  void Head(std::string_view line) {
    const std::vector<std::string_view> words = Words(line);
    if (words.size() != 5 || words[0] != "fsmgen-ring" || words[1] != "1")
      return Refuse("not a ring dump: no \"fsmgen-ring 1\" line");
    if (words[2] != Model.FsmName || words[3] != digest_)
      return Refuse("a dump of the machine " + std::string(words[2]) +
                    " with digest " + std::string(words[3]) +
                    ", not of this description's " + Model.FsmName +
                    " with digest " + digest_);
    result.trace = TraceHeadLine(Model.FsmName, digest_);
  }

  // A state's name; "?<number>" for a number that is none of the
  // machine's states (the replay marks it as a divergence).
  std::string StateName(uint64_t number) const {
    if (number < states_.size()) return std::string(states_[number]);
    return "?" + std::to_string(number);
  }

  void Skip(const std::string& what) {
    result.problems.push_back(std::string(name_) + ":" + std::to_string(line_) +
                              ": " + what);
  }
  void Refuse(const std::string& what) {
    result.problems = {std::string(name_) + ":" + std::to_string(line_) + ": " +
                       what};
    result.refused = true;
    result.trace.clear();
  }

  std::string_view name_;
  const std::string& digest_;
  std::vector<std::string_view> events_;
  std::vector<std::string_view> states_;
  size_t line_ = 0;
};

}  // namespace

RingDecoding DecodeRing(std::string_view text, std::string_view name,
                        const std::string& digest) {
  Decoder decoder(name, digest);
  while (!text.empty()) {
    const size_t end = text.find('\n');
    decoder.Take(text.substr(0, end));
    // A final newline leaves empty text and ends the loop, so "head\n" gives one line, not a
    // trailing empty one.
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  decoder.End();
  return decoder.result;
}
