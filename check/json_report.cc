/*
 * Gathers one JSON object per file over a whole run and writes them as a single document at the
 * end. Checked records each finding with its kind id, severity, place, length, message, notes and
 * fixes; NotChecked records the reason with status 2. Finish wraps the list with the tool, version
 * and run status and writes it. It moves files_ away, so it must come after every file.
 */
#include "check/json_report.h"

#include <string>
#include <utility>

#include "check/json_document.h"

namespace {

JsonDocument Place(SourcePos pos) {
  return {{"line", pos.line}, {"column", pos.column}};
}

JsonDocument Note(const FindingNote& note) {
  JsonDocument entry = Place(note.pos);
  entry["message"] = note.text;
  return entry;
}

JsonDocument Fix(const FixIt& fix) {
  JsonDocument entry = Place(fix.pos);
  entry["length"] = fix.length;
  entry["replacement"] = fix.text;
  return entry;
}

class JsonReport : public RunReport {
 public:
  explicit JsonReport(bool werror) : werror_(werror) {}

  // The findings' lengths are measured on the text.
  bool NeedsText() const override { return true; }

  void Checked(std::string_view file, const std::vector<Finding>& findings,
               std::string_view) override {
    JsonDocument entries = JsonDocument::array();
    for (const Finding& finding : findings) entries.push_back(Entry(finding));
    // A file with only warnings gets 0 unless werror_ is set, in which case ErrorCount counts them
    // too and the file gets 1. Remarks never count.
    JsonDocument entry = {{"file", file},
                          {"status", ErrorCount(findings, werror_) > 0 ? 1 : 0},
                          {"findings", std::move(entries)}};
    files_.push_back(std::move(entry));
  }

  void NotChecked(std::string_view file, const std::string& why) override {
    files_.push_back({{"file", file},
                      {"status", 2},
                      {"error", why},
                      {"findings", JsonDocument::array()}});
  }

  // A failed write's 2 replaces status; when the document is written, status comes back unchanged,
  // so a run status of 1 stays 1.
  int Finish(int status) override {
    const JsonDocument document = {{"tool", "fsmgen-check"},
                                   {"version", FSMGEN_VERSION},
                                   {"status", status},
                                   {"files", std::move(files_)}};
    const int written = WriteJsonDocument(document);
    return written != 0 ? written : status;
  }

 private:
  JsonDocument Entry(const Finding& finding) const {
    JsonDocument notes = JsonDocument::array(), fixes = JsonDocument::array();
    for (const FindingNote& note : finding.notes) notes.push_back(Note(note));
    for (const FixIt& fix : finding.fixIts) fixes.push_back(Fix(fix));
    JsonDocument entry = {{"kind", InfoOf(finding.kind).id},
                          {"severity", SeverityWord(finding, werror_)}};
    // ordered_json keeps keys in the order they are set, so update puts line and column after kind
    // and severity and before length, message, notes and fixes.
    entry.update(Place(finding.pos));
    entry["length"] = finding.length;
    entry["message"] = finding.text;
    entry["notes"] = std::move(notes);
    entry["fixes"] = std::move(fixes);
    return entry;
  }

  const bool werror_;
  JsonDocument files_ = JsonDocument::array();
};

}  // namespace

std::unique_ptr<RunReport> MakeJsonReport(bool werror) {
  return std::make_unique<JsonReport>(werror);
}
