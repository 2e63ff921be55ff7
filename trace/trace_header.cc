/*
 * Writes the trace wrapper header for the model read last, with EMIT calls whose order fixes the
 * generated file's layout. Events and plain states are numbered by their position in ForEachEvent
 * and ForEachPlainStateName order. The forwarding functions, the emitted name tables and
 * TracedEvents and TracedStates all follow that order, so a step's numbers index the same names
 * everywhere. Each forwarding function remembers the state, fires the base event and hands the
 * sink both states.
 */
#include "trace/trace_header.h"

#include <cstddef>

#include "model/generated_names.h"
#include "model/model.h"
#include "model/output_file_name.h"
#include "trace/trace_sinks_text.h"
#include "writer/emit.h"

// The names of the generated machine come from model/generated_names.h:
// the state base class <machine>State, the static instances <state>State,
// GetState and StateName.

namespace {

// The four member functions the generated class adds; IsTraceMemberName refuses an event named
// like one, since its forwarding function would collide.
constexpr std::string_view kTraceMembers[] = {
    "FsmgenTraceMachine", "FsmgenTraceStateNumber", "FsmgenTraceSink",
    "FsmgenTraceRecord"};

// The names as a C++ initializer.
std::string NameList(const std::vector<std::string_view>& names) {
  std::string list;
  for (std::string_view name : names)
    list.append(list.empty() ? "\"" : ", \"").append(name) += '"';
  // With no names, the emitted array holds one null pointer while the count written beside it
  // stays 0.
  return list.empty() ? "0" : list;  // an empty array is no C++
}

void WriteMachineTable(OutputFile& out, const std::string& digest) {
  const std::string& fsm = Model.FsmName;
  const std::vector<std::string_view> events = TracedEvents();
  const std::vector<std::string_view> states = TracedStates();
  EMIT(out,
       "  // The machine as its trace names it: its name, the digest of its\n"
       "  // description and the names behind the numbers of its events and\n"
       "  // states.\n"
       "  static const fsmgen_trace::Machine& FsmgenTraceMachine() {\n"
       "    static const char* const events[] = {%s};\n"
       "    static const char* const states[] = {%s};\n"
       "    static const fsmgen_trace::Machine machine = {\n"
       "        \"%s\", \"%s\", %s, events, %s, states};\n"
       "    return machine;\n"
       "  }\n",
       NameList(events), NameList(states), fsm, digest,
       std::to_string(events.size()), std::to_string(states.size()));
  EMIT(out,
       "  // The number of a state in FsmgenTraceMachine().states; one past\n"
       "  // the last for a state that is none of the machine's.\n"
       "  static unsigned FsmgenTraceStateNumber(const %s" FSMGEN_STATE_SUFFIX
       "& state) {\n",
       fsm);
  // Emits one address comparison per state against its static instance, in TracedStates order, so
  // the number returned for a state is its index in the emitted states array.
  for (size_t number = 0; number < states.size(); ++number)
    EMIT(out, "    if (&state == &%s::%s" FSMGEN_STATE_SUFFIX ") return %s;\n",
         fsm, states[number], std::to_string(number));
  // A state that is none of the plain ones gets states.size(), one past the last; the decoder
  // turns such a number into ?<number>.
  EMIT(out, "    return %s;\n", std::to_string(states.size()));
  EMIT(out, "  }\n");
}

}  // namespace

std::vector<std::string_view> TracedEvents() {
  std::vector<std::string_view> events;
  ForEachEvent(
      [&events](const Name* event) { events.push_back(NameText(event)); });
  return events;
}

std::vector<std::string_view> TracedStates() {
  std::vector<std::string_view> states;
  ForEachPlainStateName(
      [&states](const Name* state) { states.push_back(NameText(state)); });
  return states;
}

std::string TraceHeaderFileName() {
  std::string name = OutputFileName("h");
  // Inserts before the last two characters, the .h: pumpFsm.h becomes pumpFsmTrace.h.
  return name.insert(name.size() - 2, "Trace");
}

bool IsTraceMemberName(std::string_view name) {
  for (std::string_view member : kTraceMembers)
    if (name == member) return true;
  return false;
}

void WriteTraceHeader(OutputFile& out, const std::string& digest) {
  const std::string& fsm = Model.FsmName;
  const std::string header = OutputFileName("h");
  EMIT(out,
       "// %s, written by fsmgen-trace from the description of the\n"
       "// machine %s; fsmgen's files stay as they are.\n"
       "//\n"
       "// Traced%s<Sink> is the machine %s with one function per event\n"
       "// that fires the event and hands the sink the event, the state\n"
       "// before and the state after it. The sinks: fsmgen_trace::\n"
       "// JsonLinesFile (a FILE*), JsonLinesStream (a std::ostream),\n"
       "// Callback (a function of yours) and Ring<N> (the last N events, no\n"
       "// heap, no stdio; decoded by fsmgen-trace --decode).\n"
       "//\n"
       "// What it cannot see: an event fired on %s itself, through a %s&\n"
       "// or %s*, or by an action of the context, which knows only %s:\n"
       "// the event that fired it then records the state it ended in; and a\n"
       "// " FSMGEN_SET_STATE
       "() that no event made: the next event records the state it\n"
       "// set. Both show when the trace is replayed, as a step whose states\n"
       "// differ from the model's.\n",
       TraceHeaderFileName(), fsm, fsm, fsm, fsm, fsm, fsm, fsm);
  // The guard is built from the machine name, so wrappers of two machines can be included
  // together.
  EMIT(out, "#ifndef FSMGEN_TRACE_%s" FSMGEN_GUARD_SUFFIX "\n", fsm);
  EMIT(out, "#define FSMGEN_TRACE_%s" FSMGEN_GUARD_SUFFIX " 1\n", fsm);
  EMIT(out, "\n");
  EMIT(out, "#include \"%s\"\n", header);
  EMIT(out, "\n");
  // The sinks text is pasted in whole; it carries its own guard, so a second wrapper in one file
  // skips it.
  out.Put(kTraceSinksText);
  EMIT(out, "\n");
  EMIT(out, "template <class Sink>\n");
  EMIT(out, "class Traced%s : public %s {\n", fsm, fsm);
  EMIT(out, " public:\n");
  // Both constructors call Begin with the machine table before any event, so a JSON Lines sink
  // writes its head line first, and Callback and Ring hold the table for later calls.
  EMIT(out,
       "  Traced%s() : sink_(), seq_(0) { sink_.Begin(FsmgenTraceMachine()); "
       "}\n",
       fsm);
  EMIT(out,
       "  explicit Traced%s(const Sink& sink) : sink_(sink), seq_(0) {\n"
       "    sink_.Begin(FsmgenTraceMachine());\n"
       "  }\n",
       fsm);
  EMIT(out, "\n");
  // Counts up in ForEachEvent order, the order TracedEvents lists, so the number passed to
  // FsmgenTraceRecord indexes the events table.
  size_t number = 0;
  ForEachEvent([&](const Name* event) {
    // The state is read before the base event runs, because the event replaces it.
    EMIT(out,
         "  void %s() {\n"
         "    const %s" FSMGEN_STATE_SUFFIX "& from = this->" FSMGEN_GET_STATE
         "();\n"
         "    %s::%s();\n"
         "    FsmgenTraceRecord(%s, from);\n"
         "  }\n",
         NameText(event), fsm, fsm, NameText(event), std::to_string(number++));
  });
  EMIT(out, "\n");
  EMIT(out, "  Sink& FsmgenTraceSink() { return sink_; }\n");
  EMIT(out, "  const Sink& FsmgenTraceSink() const { return sink_; }\n");
  EMIT(out, "\n");
  WriteMachineTable(out, digest);
  EMIT(out, "\n");
  EMIT(out, " private:\n");
  // seq_ is incremented before use, so the first step is numbered 1; the names come from each
  // state's own StateName, so a state outside the table still has its name.
  EMIT(out,
       "  void FsmgenTraceRecord(unsigned event, const %s" FSMGEN_STATE_SUFFIX
       "& from) {\n"
       "    const %s" FSMGEN_STATE_SUFFIX "& to = this->" FSMGEN_GET_STATE
       "();\n"
       "    fsmgen_trace::Step step;\n"
       "    step.seq = ++seq_;\n"
       "    step.event = event;\n"
       "    step.from = FsmgenTraceStateNumber(from);\n"
       "    step.to = FsmgenTraceStateNumber(to);\n"
       "    step.eventName = FsmgenTraceMachine().events[event];\n"
       "    step.fromName = from." FSMGEN_STATE_NAME
       "();\n"
       "    step.toName = to." FSMGEN_STATE_NAME
       "();\n"
       "    sink_.Record(step);\n"
       "  }\n",
       fsm, fsm);
  EMIT(out, "\n");
  EMIT(out, "  Sink sink_;\n");
  EMIT(out, "  unsigned long long seq_;\n");
  EMIT(out, "};\n");
  EMIT(out, "\n");
  EMIT(out, "#endif /* !FSMGEN_TRACE_%s" FSMGEN_GUARD_SUFFIX " */\n", fsm);
}
