// The reports of fsmgen-check: a fix-it reaches each format with the same
// place, and the SARIF log turns the reader's byte columns into UTF-16
// code units and file names into URIs.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "check/report.h"
#include "check/run_report.h"
#include "check/sarif_report.h"

namespace {

// "Opne" at 2:12 replaced by "Open", after a character of two bytes (one
// UTF-16 code unit) on its line.
const char kText[] = "FSMName M Context C\n{ \xC3\xA9 A { Opne B {} } }\n";

std::vector<Finding> Misspelt() {
  Finding finding{{2, 12}, Severity::kError, "'Opne' not defined", {}};
  finding.notes.push_back({{2, 12}, "did you mean 'Open'?"});
  finding.fixIts.push_back({{2, 12}, 4, "Open"});
  return {finding};
}

std::string Report(ReportFormat format) {
  const auto report = MakeRunReport(format, false);
  testing::internal::CaptureStdout();
  report->Checked("a.fsm", Misspelt(), kText);
  EXPECT_EQ(report->Finish(1), 1);
  return testing::internal::GetCapturedStdout();
}

TEST(Report, FixItInTheCompilersParseableForm) {
  testing::internal::CaptureStdout();
  EXPECT_EQ(PrintFindings(stdout, "a \"b\".fsm", Misspelt(), false), 1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "a \"b\".fsm:2:12: error: 'Opne' not defined\n"
            "a \"b\".fsm:2:12: note: did you mean 'Open'?\n"
            "fix-it:\"a \\\"b\\\".fsm\":{2:12-2:16}:\"Open\"\n");
}

TEST(Report, FixItInTheJsonDocument) {
  const auto document = nlohmann::json::parse(Report(ReportFormat::kJson));
  const auto& finding = document["files"][0]["findings"][0];
  EXPECT_EQ(finding["notes"][0]["message"], "did you mean 'Open'?");
  EXPECT_EQ(finding["fixes"], nlohmann::json::parse(R"([{"line": 2,
      "column": 12, "length": 4, "replacement": "Open"}])"));
}

TEST(Report, FixItInTheSarifLogInCodeUnits) {
  const auto log = nlohmann::json::parse(Report(ReportFormat::kSarif));
  const auto& result = log["runs"][0]["results"][0];
  EXPECT_EQ(result["locations"][0]["physicalLocation"]["region"],
            nlohmann::json::parse(R"({"startLine": 2, "startColumn": 11})"));
  EXPECT_EQ(result["fixes"], nlohmann::json::parse(R"([{"artifactChanges": [{
      "artifactLocation": {"uri": "a.fsm", "index": 0},
      "replacements": [{
        "deletedRegion": {"startLine": 2, "startColumn": 11, "endColumn": 15},
        "insertedContent": {"text": "Open"}}]}]}])"));
}

TEST(Report, Utf16Columns) {
  struct Case {
    const char* text;
    int line, column, want;
  };
  const Case cases[] = {
      {"ab c", 1, 4, 4},
      {"x\n\xC3\xA9 c", 2, 4, 3},       // two bytes, one unit
      {"\xE4\xB8\xAD c", 1, 5, 3},      // three bytes, one unit
      {"\xF0\x9D\x84\x9E c", 1, 6, 4},  // four bytes, two units
      {"\xFF\xC3 c", 1, 4, 4},          // no UTF-8: a unit a byte
      {"a\r\rb\r\n c", 1, 2, 4},        // the reader drops the \r
      {"a\r\n c", 2, 2, 2},             // the line's own \r ends it
      {"ab", 1, 3, 3},                  // the end of the text
      {"ab\n", 3, 1, 1},                // beyond the text
  };
  for (const Case& c : cases)
    EXPECT_EQ(Utf16Column(c.text, c.line, c.column), c.want) << c.text;
}

TEST(Report, FileUris) {
  const std::pair<const char*, const char*> cases[] = {
      {"a.fsm", "a.fsm"},
      {"../m/a_b-c~.fsm", "../m/a_b-c~.fsm"},
      {"x y#?.fsm", "x%20y%23%3F.fsm"},
      {"c:a.fsm", "c%3Aa.fsm"},  // not a scheme
      {"100%.fsm", "100%25.fsm"},
      {"/tmp/a.fsm", "file:///tmp/a.fsm"},
      {"\xC3\xA9\xFF.fsm", "%C3%A9%FF.fsm"},
  };
  for (const auto& [name, uri] : cases) EXPECT_EQ(FileUri(name), uri);
}

}  // namespace
