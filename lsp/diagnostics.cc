#include "lsp/diagnostics.h"

#include "lsp/protocol_values.h"

namespace {

constexpr int kError = 1, kWarning = 2;  // DiagnosticSeverity

Json PlaceRange(SourcePos pos, const FindingPlaces& places,
                const LineIndex& lines, Encoding encoding) {
  return RangeJson(lines, places.Offset(pos), places.TokenEnd(pos), encoding);
}

}  // namespace

Json DiagnosticJson(const Finding& finding, const std::string& uri,
                    const FindingPlaces& places, const LineIndex& lines,
                    Encoding encoding) {
  Json diagnostic = {
      {"range", PlaceRange(finding.pos, places, lines, encoding)},
      {"severity", finding.severity == Severity::kError ? kError : kWarning},
      {"source", "fsmgen-check"},
      {"message", finding.text}};
  if (!finding.notes.empty()) {
    Json related = Json::array();
    for (const FindingNote& note : finding.notes)
      related.push_back(
          {{"location",
            {{"uri", uri},
             {"range", PlaceRange(note.pos, places, lines, encoding)}}},
           {"message", note.text}});
    diagnostic["relatedInformation"] = std::move(related);
  }
  return diagnostic;
}

Json PublishDiagnosticsParams(const std::string& uri, int version,
                              const std::vector<Finding>& findings,
                              const LineIndex& lines, Encoding encoding) {
  const FindingPlaces places(lines);
  Json diagnostics = Json::array();
  for (const Finding& finding : findings)
    if (finding.severity != Severity::kRemark)  // fsmgen-check's default
      diagnostics.push_back(
          DiagnosticJson(finding, uri, places, lines, encoding));
  return {{"uri", uri}, {"version", version}, {"diagnostics", diagnostics}};
}
