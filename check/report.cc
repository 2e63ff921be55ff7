#include "check/report.h"

namespace {

constexpr size_t kMaxShown = 32;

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

std::string ShownBytes(std::string_view bytes) {
  std::string shown;
  for (size_t i = 0; i < bytes.size() && i < kMaxShown; ++i) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c >= 0x20 && c < 0x7f && c != '\\' && c != '\'') {
      shown += static_cast<char>(c);
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
      shown += escaped;
    }
  }
  if (bytes.size() > kMaxShown) shown += "...";
  return shown;
}
