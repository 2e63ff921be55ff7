#include "check/report.h"

namespace {

void PrintLine(FILE* out, std::string_view file, SourcePos pos,
               const char* kind, const std::string& text) {
  std::fprintf(out, "%.*s:%d:%d: %s: %s\n", static_cast<int>(file.size()),
               file.data(), pos.line, pos.column, kind, text.c_str());
}

}  // namespace

int PrintFindings(FILE* out, std::string_view file,
                  const std::vector<Finding>& findings, bool werror) {
  int errors = 0;
  for (const Finding& finding : findings) {
    const bool error = finding.severity == Severity::kError || werror;
    errors += error ? 1 : 0;
    PrintLine(out, file, finding.pos, error ? "error" : "warning",
              finding.text);
    for (const FindingNote& note : finding.notes)
      PrintLine(out, file, note.pos, "note", note.text);
  }
  return errors;
}
