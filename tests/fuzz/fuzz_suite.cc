// libFuzzer target over what fsmgen-test makes of a description: an input
// that the reader accepts and the checker finds no error in gets its rows,
// its tour, its stand-ins and its suite for both frameworks. After each
// input the target checks what must hold for any input, and aborts (a
// finding) when it does not.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "check/finding.h"
#include "check/model_check.h"
#include "suite/stand_ins.h"
#include "suite/suite_check.h"
#include "suite/suite_rows.h"
#include "suite/suite_writer.h"
#include "tests/fuzz/fuzz_input.h"

namespace {

[[noreturn]] void Violated(const char* what, std::string_view text) {
  ReportViolation("fuzz_suite", what, text);
}

// A test name both frameworks take: letters, digits and '_'.
bool IsCaseName(std::string_view name) {
  if (name.empty()) return false;
  for (char c : name)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
          (c >= '0' && c <= '9') || c == '_'))
      return false;
  return true;
}

void CheckNames(const SuiteRows& rows) {
  std::set<std::string> names;
  for (const TransitionRow& row : rows.transitions)
    if (!IsCaseName(row.name) || !names.insert(std::string(row.name)).second)
      Violated("a row name that is no case name, or taken twice", row.name);
  for (const IgnoringRow& row : rows.ignoring)
    if (!IsCaseName(row.name) || !names.insert(std::string(row.name)).second)
      Violated("a row name that is no case name, or taken twice", row.name);
}

// The tour walks: each step starts where the one before ended, the first
// in the initial state; every row is taken by it or listed unreached.
void CheckTour(const SuiteRows& rows) {
  const Name* at = rows.initial;
  std::set<size_t> taken;
  for (size_t step : rows.tour) {
    if (step >= rows.transitions.size() || rows.transitions[step].state != at)
      Violated("a tour step that does not start where the walk is", "");
    at = rows.transitions[step].target;
    taken.insert(step);
  }
  for (size_t row : rows.unreached)
    if (!taken.insert(row).second)
      Violated("a row both toured and unreached", rows.transitions[row].name);
  if (rows.initial != nullptr && taken.size() != rows.transitions.size())
    Violated("a row neither toured nor listed unreached", "");
}

void CheckSuite(const SuiteRows& rows, Framework framework) {
  const std::string suite = SuiteText(rows, framework);
  if (!SuiteDifferences(suite, suite).empty())
    Violated("a suite that differs from itself", suite);
  for (const TransitionRow& row : rows.transitions)
    if (suite.find("    {\"" + std::string(row.name) + "\", ") ==
        std::string::npos)
      Violated("a row missing from the suite", row.name);
}

}  // namespace

FUZZ_KEEPS_ITS_REPORT

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const int status = ReadFuzzInput(data, size);
  if (status != 0 || ErrorCount(ModelFindings(), false) != 0) return 0;
  const SuiteRows rows = BuildSuiteRows();
  CheckNames(rows);
  CheckTour(rows);
  CheckSuite(rows, Framework::kGtest);
  CheckSuite(rows, Framework::kDoctest);
  std::set<std::string> files;
  for (const SuiteFile& file : StandInHeaders())
    if (!files.insert(file.name).second)
      Violated("a stand-in written twice", file.name);
  return 0;
}
