/*
 * Writes the SARIF log of a run, gathering everything first and printing it at the end. Each
 * Checked call builds a SarifPlaces from the file's artifact location and text, and turns each
 * finding into a result. NotChecked turns an unreadable file into a notification and marks the run
 * unsuccessful. Artifacts are registered on first sight, so every location refers to its file by
 * index. Finish moves the gathered arrays into one log and writes it, so it is the last call on a
 * report.
 */
#include "check/sarif_report.h"

#include <cstdio>
#include <map>
#include <utility>
#include <vector>

#include "base/line_table.h"
#include "check/json_document.h"

namespace {

// The column in UTF-16 code units, from 1, of a place of the text: its
// line, and its byte column, which counts no carriage return.
int Utf16ColumnOf(const LineTable& lines, int line, int column) {
  // A place the table cannot map keeps its byte column, for example a line past the text.
  if (line < 1 || line > lines.LineCount() || column < 1) return column;
  const size_t at =
      lines.Offset(line - 1, size_t(column) - 1, ColumnUnit::kScannerBytes);
  // The UTF-16 count from the line start is 0-based, hence the +1. In the test text, byte column
  // 12 after a two-byte 'é' becomes 11.
  return int(lines.Column(at, ColumnUnit::kUtf16)) + 1;
}

bool Unreserved(unsigned char c) {
  // '/' is kept so that path separators stay readable in the URI.
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
         (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' ||
         c == '~' || c == '/';
}

const char kStandardInput[] = "<stdin>";

// A location object: the artifact, and the region when there is one.
JsonDocument PhysicalLocation(const JsonDocument& artifact,
                              JsonDocument region = nullptr) {
  JsonDocument physical = JsonDocument::object();
  physical["artifactLocation"] = artifact;
  // A null region leaves the location without one, as for a file that could not be read.
  if (!region.is_null()) physical["region"] = std::move(region);
  JsonDocument location = JsonDocument::object();
  location["physicalLocation"] = std::move(physical);
  return location;
}

// The places of one file's findings in SARIF's terms.
class SarifPlaces {
 public:
  // The line table is built once per file and serves every finding, note and fix of that file.
  SarifPlaces(JsonDocument artifact, std::string_view text)
      : artifact_(std::move(artifact)), lines_(text) {}

  JsonDocument Region(SourcePos pos) const {
    return {{"startLine", pos.line},
            {"startColumn", Utf16ColumnOf(lines_, pos.line, pos.column)}};
  }

  JsonDocument Location(SourcePos pos) const {
    return PhysicalLocation(artifact_, Region(pos));
  }

  // A finding's place: the whole token, where it has one.
  JsonDocument Location(const Finding& finding) const {
    JsonDocument region = Region(finding.pos);
    // A finding with no length gets only its start, with no endColumn.
    if (finding.length > 0)
      region["endColumn"] = Utf16ColumnOf(lines_, finding.pos.line,
                                          finding.pos.column + finding.length);
    return PhysicalLocation(artifact_, std::move(region));
  }

  JsonDocument Fix(const FixIt& fix) const {
    JsonDocument deleted = Region(fix.pos);
    // The end is the column after the replaced bytes, converted like the start. Byte columns 12
    // and 16 after 'é' give 11 and 15.
    deleted["endColumn"] =
        Utf16ColumnOf(lines_, fix.pos.line, fix.pos.column + fix.length);
    JsonDocument replacement = JsonDocument::object();
    replacement["deletedRegion"] = std::move(deleted);
    replacement["insertedContent"] = {{"text", fix.text}};
    JsonDocument change = JsonDocument::object();
    change["artifactLocation"] = artifact_;
    change["replacements"] = JsonDocument::array({std::move(replacement)});
    JsonDocument result = JsonDocument::object();
    result["artifactChanges"] = JsonDocument::array({std::move(change)});
    return result;
  }

 private:
  JsonDocument artifact_;
  LineTable lines_;
};

JsonDocument Message(std::string_view text) { return {{"text", text}}; }

// The installed manual page, which lists every kind of finding.
const char kManualUri[] = "man:fsmgen-check(1)";

// The rules of the run: every kind of finding, in the order of the enum,
// so that a kind's index is its rule's.
JsonDocument Rules() {
  JsonDocument rules = JsonDocument::array();
  // Rules are listed in the kFindingKinds order, so Result can use the kind's enum value as
  // ruleIndex.
  for (size_t i = 0; i < kFindingKindCount; ++i) {
    const FindingKindInfo& kind = kFindingKinds[i];
    rules.push_back({{"id", kind.id},
                     {"shortDescription", Message(kind.summary)},
                     {"fullDescription", Message(kind.details)},
                     {"helpUri", kManualUri}});
  }
  return rules;
}

class SarifReport : public RunReport {
 public:
  explicit SarifReport(bool werror) : werror_(werror) {}

  bool NeedsText() const override { return true; }

  void Checked(std::string_view file, const std::vector<Finding>& findings,
               std::string_view text) override {
    const SarifPlaces places(ArtifactLocation(file), text);
    JsonDocument results = JsonDocument::array();
    for (const Finding& finding : findings)
      results.push_back(Result(finding, places));
    // Results are built in a local array first and then appended, keeping files' results in call
    // order.
    for (JsonDocument& result : results) results_.push_back(std::move(result));
  }

  void NotChecked(std::string_view file, const std::string& why) override {
    JsonDocument notification = {{"level", "error"}, {"message", Message(why)}};
    notification["locations"] =
        JsonDocument::array({PhysicalLocation(ArtifactLocation(file))});
    notifications_.push_back(std::move(notification));
    // Makes Finish report executionSuccessful as false, whatever the exit status.
    failed_ = true;
  }

  int Finish(int status) override {
    JsonDocument invocation = {
        {"executionSuccessful", !failed_},
        {"exitCode", status},
        {"toolExecutionNotifications", std::move(notifications_)}};
    JsonDocument run = {
        {"tool",
         {{"driver",
           {{"name", "fsmgen-check"},
            {"version", FSMGEN_VERSION},
            {"informationUri", kManualUri},
            {"rules", Rules()}}}}},
        {"invocations", JsonDocument::array({std::move(invocation)})},
        {"artifacts", std::move(artifacts_)},
        {"columnKind", "utf16CodeUnits"},
        {"results", std::move(results_)}};
    const JsonDocument log = {
        {"$schema", "https://json.schemastore.org/sarif-2.1.0.json"},
        {"version", "2.1.0"},
        {"runs", JsonDocument::array({std::move(run)})}};
    const int written = WriteJsonDocument(log);
    // A nonzero status from writing the log replaces the run's own status.
    return written != 0 ? written : status;
  }

 private:
  // The location of the file: its index among the run's artifacts, listed
  // there once each, and its URI (standard input has none).
  JsonDocument ArtifactLocation(std::string_view file) {
    const bool standardInput = file == kStandardInput;
    const std::string uri = standardInput ? std::string() : FileUri(file);
    // Standard input is keyed by its own name, and every other file by its URI. A new key takes
    // the next artifact index, so a repeated file reuses its first index.
    auto [at, added] = artifactIndex_.emplace(
        standardInput ? std::string(kStandardInput) : uri, artifacts_.size());
    JsonDocument location = JsonDocument::object();
    if (!standardInput) location["uri"] = uri;
    location["index"] = at->second;
    if (added) {
      JsonDocument artifact = JsonDocument::object();
      // Standard input gets roles but no location, because it has no URI.
      if (standardInput)
        artifact["roles"] =
            JsonDocument::array({"analysisTarget", "standardStream"});
      else
        artifact = {{"location", {{"uri", uri}}},
                    {"roles", JsonDocument::array({"analysisTarget"})}};
      artifacts_.push_back(std::move(artifact));
    }
    return location;
  }

  JsonDocument Result(const Finding& finding, const SarifPlaces& places) const {
    const FindingKindInfo& kind = InfoOf(finding.kind);
    // A remark is a note whatever werror is set to. Otherwise IsError decides between error and
    // warning.
    JsonDocument result = {
        {"ruleId", kind.id},
        {"ruleIndex", static_cast<size_t>(finding.kind)},
        {"level", finding.severity == Severity::kRemark ? "note"
                  : IsError(finding, werror_)           ? "error"
                                                        : "warning"},
        {"message", Message(finding.text)},
        {"locations", JsonDocument::array({places.Location(finding)})}};
    if (!finding.notes.empty()) {
      JsonDocument related = JsonDocument::array();
      for (const FindingNote& note : finding.notes) {
        // Each related location's id is its position in the array: 0, 1 and so on.
        JsonDocument location = {{"id", related.size()}};
        location.update(places.Location(note.pos));
        location["message"] = Message(note.text);
        related.push_back(std::move(location));
      }
      result["relatedLocations"] = std::move(related);
    }
    if (!finding.fixIts.empty()) {
      JsonDocument fixes = JsonDocument::array();
      for (const FixIt& fix : finding.fixIts) fixes.push_back(places.Fix(fix));
      result["fixes"] = std::move(fixes);
    }
    return result;
  }

  const bool werror_;
  bool failed_ = false;
  std::map<std::string, size_t> artifactIndex_;
  JsonDocument artifacts_ = JsonDocument::array();
  JsonDocument results_ = JsonDocument::array();
  JsonDocument notifications_ = JsonDocument::array();
};

}  // namespace

std::unique_ptr<RunReport> MakeSarifReport(bool werror) {
  return std::make_unique<SarifReport>(werror);
}

int Utf16Column(std::string_view text, int line, int column) {
  return Utf16ColumnOf(LineTable(text), line, column);
}

std::string FileUri(std::string_view name) {
  std::string uri = !name.empty() && name[0] == '/' ? "file://" : "";
  for (const char c : name) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (Unreserved(byte)) {
      uri += c;
    } else {
      // Four bytes hold '%', two hex digits and the terminating NUL.
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", byte);
      uri += escaped;
    }
  }
  return uri;
}
