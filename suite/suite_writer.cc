/*
 * Writes a machine's test suite as C++ source for GoogleTest or doctest from SuiteRows. SuiteText
 * calls the parts in a fixed order: the head's comments and includes, the tables in a namespace
 * named after the machine, the framework's check macros, the check functions written through those
 * macros, the framework's test cases, and finally the #undefs and the close of the namespace.
 * kEvents, kTransitions and kTour are written only when they have entries, and the checks and
 * cases that use them test the same conditions.
 */
#include "suite/suite_writer.h"

#include <charconv>
#include <string_view>

#include "model/generated_names.h"
#include "model/model.h"
#include "model/output_file_name.h"
#include "suite/stand_ins.h"
#include "suite/text_sink.h"
#include "writer/emit.h"

namespace {

std::string_view Text(const Name* name) { return NameText(name); }

// A number in decimal, in the buffer it is written into.
std::string_view Decimal(size_t number, char (&buffer)[24]) {
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, number).ptr;
  return {buffer, size_t(end - buffer)};
}

void WriteHead(TextSink& out, const SuiteRows& rows, Framework framework) {
  const std::string_view machine = Model.FsmName;
  EMIT(out,
       "// The test suite of the machine %s, written by fsmgen-test from its\n"
       "// description: what each event does in each state. Keep it beside\n"
       "// the description and review its changes: when an edit changes the\n"
       "// machine on purpose, write it again (fsmgen-test, or the build's\n"
       "// <test>_update target).\n",
       machine);
  // The unreached rows are filled only when there is an initial state, so a non-empty list implies
  // rows.initial is set, and without an initial state neither note is written.
  if (rows.initial != nullptr && rows.unreached.empty())
    EMIT(out, "//\n// The tour from %s takes every transition.\n",
         Text(rows.initial));
  if (!rows.unreached.empty()) {
    EMIT(out,
         "//\n"
         "// The tour from %s does not reach these transitions, which the\n"
         "// rows test from SetState alone:\n",
         Text(rows.initial));
    for (size_t row : rows.unreached)
      EMIT(out, "//   %s\n", rows.transitions[row].name);
  }
  EMIT(out,
       "\n#include <ostream>\n#include <set>\n#include <string>\n"
       "#include <utility>\n\n");
  if (framework == Framework::kGtest) {
    EMIT(out, "#include <gtest/gtest.h>\n");
  } else {
    // The suite defines doctest's main unless the build defines FSMGEN_SUITE_NO_MAIN.
    EMIT(out,
         "#ifndef FSMGEN_SUITE_NO_MAIN\n"
         "#define DOCTEST_CONFIG_IMPLEMENT_WITH_MAIN\n"
         "#endif\n"
         "#include <doctest/doctest.h>\n");
  }
  EMIT(out, "\n");
  if (!HeaderIncludesStandIn()) EMIT(out, "#include \"%s\"\n", kContextHeader);
  EMIT(out, "#include \"%s\"\n\n", OutputFileName("h"));
}

void WriteTables(TextSink& out, const SuiteRows& rows) {
  const std::string_view machine = Model.FsmName;
  const std::string base = BaseClassName(machine).Text();
  // Under FSMGEN_TEST_UPDATE the macro is a string literal joined onto the text. kUpdate ends
  // every failure message that the check macros print.
  EMIT(out,
       "namespace fsmgen_suite_%s {\n"
       "\n"
       "typedef %s Machine;\n"
       "typedef %s State;\n"
       "\n"
       "#ifdef FSMGEN_TEST_UPDATE\n"
       "const char kUpdate[] =\n"
       "    \"if the description changed this on purpose, write the suite \"\n"
       "    \"again: cmake --build <build folder> --target \" "
       "FSMGEN_TEST_UPDATE;\n"
       "#else\n"
       "const char kUpdate[] =\n"
       "    \"if the description changed this on purpose, write the suite \"\n"
       "    \"again with fsmgen-test\";\n"
       "#endif\n"
       "\n"
       "struct Event {\n"
       "  void (Machine::*fire)();\n"
       "  const char* name;\n"
       "};\n"
       "\n"
       "// One transition: the machine put in state, event fired, then target\n"
       "// is its state and calls the member calls it made, in order.\n"
       "struct Row {\n"
       "  const char* name;\n"
       "  State* state;\n"
       "  int event;  // in kEvents\n"
       "  const char* target;\n"
       "  const char* calls;\n"
       "};\n"
       "\n"
       "// The events a plain state ignores: every event it has no row of.\n"
       "struct Ignoring {\n"
       "  const char* name;\n"
       "  State* state;\n"
       "};\n"
       "\n",
       machine, machine, base);
  // Without events no kEvents is written, and CheckIgnoring then avoids naming it.
  if (!rows.events.empty()) {
    EMIT(out, "const Event kEvents[] = {\n");
    for (const Name* event : rows.events)
      EMIT(out, "    {&Machine::%s, \"%s\"},\n", Text(event), Text(event));
    EMIT(out, "};\n\n");
  }
  if (!rows.transitions.empty()) {
    EMIT(out, "const Row kTransitions[] = {\n");
    char number[24];
    for (const TransitionRow& row : rows.transitions) {
      // FSMGEN_STATE_SUFFIX is pasted into the format as a literal. Each row becomes one line
      // starting with four spaces and `{"` followed by its name, which is the shape that Rows in
      // suite_check.cc picks out when comparing suites.
      EMIT(out,
           "    {\"%s\", &Machine::%s" FSMGEN_STATE_SUFFIX ", %s, \"%s\", \"",
           row.name, Text(row.state), Decimal(row.event, number),
           Text(row.target));
      // Calls are joined by single spaces in the same way CallsOf joins the log, so one string
      // comparison checks the whole sequence; calls EnterB, Run and LeaveS become "EnterB Run
      // LeaveS".
      for (size_t call = row.firstCall; call < row.endCall; ++call) {
        if (call != row.firstCall) out.Put(" ");
        out.Put(Text(rows.calls[call]));
      }
      EMIT(out, "\"},\n");
    }
    EMIT(out, "};\n\n");
  }
  EMIT(out, "const Ignoring kIgnoring[] = {\n");
  for (const IgnoringRow& row : rows.ignoring)
    EMIT(out, "    {\"%s\", &Machine::%s" FSMGEN_STATE_SUFFIX "},\n", row.name,
         Text(row.state));
  EMIT(out, "};\n\n");
  if (!rows.tour.empty()) {
    EMIT(out,
         "// The tour from %s: the transitions in kTransitions it takes.\n",
         Text(rows.initial));
    EMIT(out, "const int kTour[] = {\n");
    char number[24];
    // Each tour step is an index into kTransitions, and a trailing comment names the row.
    for (size_t step : rows.tour)
      EMIT(out, "    %s,  // %s\n", Decimal(step, number),
           rows.transitions[step].name);
    EMIT(out, "};\n\n");
  }
  // CallsOf joins the names in the context's log with single spaces, matching the calls strings of
  // the rows.
  EMIT(out,
       "std::string CallsOf(const Machine& machine) {\n"
       "  std::string calls;\n"
       "  for (size_t i = 0; i < machine.%s.size(); ++i)\n"
       "    calls += (i == 0 ? \"\" : \" \") + machine.%s[i];\n"
       "  return calls;\n"
       "}\n"
       "\n",
       kCallLog, kCallLog);
}

// The checks, written once for both frameworks through the macros
// CHECK_EQUAL(expected, actual, what) and REQUIRE_EQUAL (which ends the
// case), which kGtestChecks and kDoctestChecks define.
void WriteChecks(TextSink& out, const SuiteRows& rows) {
  // CheckTransition names kEvents and is used only by the transition cases, so it is written only
  // when there are rows.
  if (!rows.transitions.empty())
    EMIT(out,
         "// SetState to the row's state, the event fired: the row's target\n"
         "// and calls.\n"
         "void CheckTransition(const Row& row) {\n"
         "  Machine machine;\n"
         "  machine.SetState(*row.state);\n"
         "  (machine.*kEvents[row.event].fire)();\n"
         "  CHECK_EQUAL(std::string(row.target),\n"
         "              std::string(machine.GetState().StateName()), "
         "\"the state\");\n"
         "  CHECK_EQUAL(std::string(row.calls), CallsOf(machine), \"the "
         "calls\");\n"
         "}\n"
         "\n");
  EMIT(out,
       "// Every event the state has no row of leaves the state as it is and\n"
       "// calls nothing.\n"
       "void CheckIgnoring(const Ignoring& ignoring) {\n");
  if (rows.events.empty()) {
    // With no events there is nothing to fire; the parameter is cast to void so the function still
    // compiles without an unused-parameter warning.
    EMIT(out, "  (void)ignoring;\n}\n\n");
    return;
  }
  // With no transition rows, kTransitions does not exist, so taken stays empty and every event is
  // checked as ignored.
  if (rows.transitions.empty())
    EMIT(out, "  std::set<int> taken;\n");
  else
    EMIT(out,
         "  std::set<int> taken;\n"
         "  for (size_t i = 0; i < sizeof kTransitions / sizeof "
         "kTransitions[0]; ++i)\n"
         "    if (kTransitions[i].state == ignoring.state)\n"
         "      taken.insert(kTransitions[i].event);\n");
  // Each event that is not taken gets a fresh machine set to the state, so one event's effects
  // cannot leak into the next.
  EMIT(out,
       "  for (int e = 0; e < int(sizeof kEvents / sizeof kEvents[0]); ++e) {\n"
       "    if (taken.count(e) != 0) continue;\n"
       "    Machine machine;\n"
       "    machine.SetState(*ignoring.state);\n"
       "    (machine.*kEvents[e].fire)();\n"
       "    const std::string what = std::string(\"event \") + "
       "kEvents[e].name;\n"
       "    CHECK_EQUAL(std::string(ignoring.state->StateName()),\n"
       "                std::string(machine.GetState().StateName()), what);\n"
       "    CHECK_EQUAL(std::string(), CallsOf(machine), what);\n"
       "  }\n"
       "}\n"
       "\n");
  if (rows.tour.empty()) return;
  // The tour starts from a default-constructed machine and uses REQUIRE for the states, because
  // once the state is wrong the later steps no longer mean anything. The log is cleared before
  // each event, so only that event's calls are compared.
  EMIT(out,
       "// The tour from the constructed machine: each step's state before\n"
       "// the event, then its target and calls.\n"
       "void CheckTour() {\n"
       "  Machine machine;\n"
       "  for (size_t i = 0; i < sizeof kTour / sizeof kTour[0]; ++i) {\n"
       "    const Row& row = kTransitions[kTour[i]];\n"
       "    const std::string what = \"tour step \" + std::to_string(i + 1) "
       "+ \", \" + row.name;\n"
       "    REQUIRE_EQUAL(std::string(row.state->StateName()),\n"
       "                  std::string(machine.GetState().StateName()), what);\n"
       "    machine.%s.clear();\n"
       "    (machine.*kEvents[row.event].fire)();\n"
       "    REQUIRE_EQUAL(std::string(row.target),\n"
       "                  std::string(machine.GetState().StateName()), what);\n"
       "    CHECK_EQUAL(std::string(row.calls), CallsOf(machine), what);\n"
       "  }\n"
       "}\n"
       "\n",
       kCallLog);
}

// The check macros of WriteChecks in GoogleTest's terms.
constexpr std::string_view kGtestChecks =
    "#define CHECK_EQUAL(expected, actual, what) \\\n"
    "  EXPECT_EQ(expected, actual) << (what) << \"; \" << kUpdate\n"
    "#define REQUIRE_EQUAL(expected, actual, what) \\\n"
    "  ASSERT_EQ(expected, actual) << (what) << \"; \" << kUpdate\n\n";

// The check macros of WriteChecks in doctest's terms.
constexpr std::string_view kDoctestChecks =
    "#define CHECK_EQUAL(expected, actual, what) \\\n"
    "  do { \\\n"
    "    INFO((what) << \"; \" << kUpdate); \\\n"
    "    CHECK(expected == actual); \\\n"
    "  } while (false)\n"
    "#define REQUIRE_EQUAL(expected, actual, what) \\\n"
    "  do { \\\n"
    "    INFO((what) << \"; \" << kUpdate); \\\n"
    "    REQUIRE(expected == actual); \\\n"
    "  } while (false)\n\n";

void WriteGtestCases(TextSink& out, const SuiteRows& rows) {
  const std::string_view machine = Model.FsmName;
  // NameOf names each parameterized case after its row, and those names were made unique when the
  // rows were built.
  EMIT(out,
       "template <typename Rows>\n"
       "std::string NameOf(const ::testing::TestParamInfo<Rows>& info) {\n"
       "  return info.param.name;\n"
       "}\n"
       "// A failing case shows its row by name.\n"
       "void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }\n"
       "void PrintTo(const Ignoring& row, std::ostream* out) {\n"
       "  *out << row.name;\n"
       "}\n"
       "\n");
  if (!rows.transitions.empty())
    EMIT(out,
         "class %sTransition : public ::testing::TestWithParam<Row> {};\n"
         "TEST_P(%sTransition, Runs) { CheckTransition(GetParam()); }\n"
         "INSTANTIATE_TEST_SUITE_P(%s, %sTransition,\n"
         "                         ::testing::ValuesIn(kTransitions), "
         "NameOf<Row>);\n"
         "\n",
         machine, machine, machine, machine);
  EMIT(out,
       "class %sIgnoring : public ::testing::TestWithParam<Ignoring> {};\n"
       "TEST_P(%sIgnoring, OtherEvents) { CheckIgnoring(GetParam()); }\n"
       "INSTANTIATE_TEST_SUITE_P(%s, %sIgnoring, "
       "::testing::ValuesIn(kIgnoring),\n"
       "                         NameOf<Ignoring>);\n"
       "\n",
       machine, machine, machine, machine);
  if (!rows.tour.empty())
    EMIT(out, "TEST(%sTour, From%s) { CheckTour(); }\n\n", machine,
         Text(rows.initial));
}

void WriteDoctestCases(TextSink& out, const SuiteRows& rows) {
  const std::string_view machine = Model.FsmName;
  // Each row runs as its own SUBCASE, so one failing row does not hide the rest.
  if (!rows.transitions.empty())
    EMIT(out,
         "TEST_CASE(\"%s transitions\") {\n"
         "  for (size_t i = 0; i < sizeof kTransitions / sizeof "
         "kTransitions[0]; ++i)\n"
         "    SUBCASE(kTransitions[i].name) { "
         "CheckTransition(kTransitions[i]); }\n"
         "}\n"
         "\n",
         machine);
  EMIT(out,
       "TEST_CASE(\"%s ignored events\") {\n"
       "  for (size_t i = 0; i < sizeof kIgnoring / sizeof kIgnoring[0]; ++i)\n"
       "    SUBCASE(kIgnoring[i].name) { CheckIgnoring(kIgnoring[i]); }\n"
       "}\n"
       "\n",
       machine);
  if (!rows.tour.empty())
    EMIT(out, "TEST_CASE(\"%s tour from %s\") { CheckTour(); }\n\n", machine,
         Text(rows.initial));
}

// About the size of the rows' lines in the suite, which are most of it.
size_t SizeOfRows(const SuiteRows& rows) {
  // The size is only an estimate handed to Reserve; the written text does not depend on it.
  size_t size = 4096;
  for (const TransitionRow& row : rows.transitions)
    size += 2 * row.name.size() + 48 + 4 * (row.endCall - row.firstCall);
  for (const Name* call : rows.calls) size += Text(call).size();
  for (size_t step : rows.tour) size += rows.transitions[step].name.size() + 16;
  return size + 96 * rows.ignoring.size();
}

}  // namespace

// A machine named M gets the file name "M_test.cpp".
std::string SuiteFileName() { return std::string(Model.FsmName) + "_test.cpp"; }

std::string SuiteText(const SuiteRows& rows, Framework framework) {
  TextSink out;
  out.Reserve(SizeOfRows(rows));
  WriteHead(out, rows, framework);
  WriteTables(out, rows);
  // The macros must be defined before WriteChecks expands them, and they are undefined at the end
  // so they do not reach code that follows the suite.
  out.Put(framework == Framework::kGtest ? kGtestChecks : kDoctestChecks);
  WriteChecks(out, rows);
  if (framework == Framework::kGtest)
    WriteGtestCases(out, rows);
  else
    WriteDoctestCases(out, rows);
  EMIT(out,
       "#undef CHECK_EQUAL\n"
       "#undef REQUIRE_EQUAL\n"
       "\n"
       "}  // namespace fsmgen_suite_%s\n",
       Model.FsmName);
  return out.Take();
}
