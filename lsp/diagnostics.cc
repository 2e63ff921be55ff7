/*
 * Converts checker findings into protocol diagnostics. A finding's place becomes byte offsets
 * through PlaceOffsets, then a range in the client's encoding. Notes become related information at
 * the same uri, and remarks are left out of the published list.
 */
#include "lsp/diagnostics.h"

#include "lsp/protocol_values.h"

namespace {

constexpr int kError = 1, kWarning = 2;  // DiagnosticSeverity

Json PlaceRange(const LineIndex& lines, SourcePos pos, int length,
                Encoding encoding) {
  const auto [begin, end] = PlaceOffsets(lines, pos, length);
  return RangeJson(lines, begin, end, encoding);
}

}  // namespace

std::pair<size_t, size_t> PlaceOffsets(const LineIndex& lines, SourcePos pos,
                                       int length) {
  const size_t begin = lines.SourceOffset(pos);
  // A length of zero or less gives an empty range at the place, and a positive one is advanced
  // from the begin by ScannerAdvance rather than added to it.
  return {begin, lines.ScannerAdvance(begin, length > 0 ? size_t(length) : 0)};
}

Json DiagnosticJson(const Finding& finding, const std::string& uri,
                    const LineIndex& lines, Encoding encoding) {
  Json diagnostic = {
      {"range", PlaceRange(lines, finding.pos, finding.length, encoding)},
      {"severity", finding.severity == Severity::kError ? kError : kWarning},
      {"source", "fsmgen-check"},
      {"message", finding.text}};
  // relatedInformation is set only when the finding has notes.
  if (!finding.notes.empty()) {
    Json related = Json::array();
    for (const FindingNote& note : finding.notes)
      related.push_back(
          {{"location",
            {{"uri", uri},
             {"range", PlaceRange(lines, note.pos, note.length, encoding)}}},
           {"message", note.text}});
    diagnostic["relatedInformation"] = std::move(related);
  }
  return diagnostic;
}

Json PublishDiagnosticsParams(const std::string& uri, int version,
                              const std::vector<Finding>& findings,
                              const LineIndex& lines, Encoding encoding) {
  Json diagnostics = Json::array();
  for (const Finding& finding : findings)
    if (finding.severity != Severity::kRemark)  // fsmgen-check's default
      diagnostics.push_back(DiagnosticJson(finding, uri, lines, encoding));
  return {{"uri", uri}, {"version", version}, {"diagnostics", diagnostics}};
}
