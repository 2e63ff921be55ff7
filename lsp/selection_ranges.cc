// The selection ranges: the constructs of the text around a place, from
// the token out to the whole text.
#include <vector>

#include "lsp/document_index.h"

namespace {

// Both ends are inclusive, so equal spans hold each other.
bool Holds(const TextSpan& outer, const TextSpan& inner) {
  const auto before = [](TextPoint a, TextPoint b) {
    return a.line != b.line ? a.line < b.line : a.byte <= b.byte;
  };
  return before(outer.start, inner.start) && before(inner.end, outer.end);
}

// Adds span when it holds the last one and is larger.
void Widen(std::vector<TextSpan>& spans, const TextSpan& span) {
  if (!spans.empty()) {
    const TextSpan& last = spans.back();
    // A span is dropped when it does not hold the last one, or when the last also holds it because
    // the two are equal.
    if (!Holds(span, last) || Holds(last, span)) return;
  }
  spans.push_back(span);
}

}  // namespace

std::vector<TextSpan> SelectionSpans(const DocumentIndex& index, TextPoint at) {
  std::vector<TextSpan> spans;
  const int token = index.TokenAt(at);
  if (token >= 0) {
    Widen(spans, index.SpanOf(token));
    // transitionOf gives the transition a token belongs to, or -1 when it belongs to none.
    const int t = index.transitionOf[token];
    if (t >= 0) {
      const TransitionEntry& transition = index.transitions[t];
      Widen(spans, {index.SpanOf(transition.eventToken).start,
                    index.SpanOf(transition.lastToken).end});
    }
    // States are visited in index order, and Widen keeps only definitions that hold the span
    // before them, so the spans stay nested.
    for (const StateEntry& state : index.states)
      for (size_t d = 0; d < state.heads.size(); ++d) {
        const int first = index.DefinitionStart(state.heads[d]);
        if (first <= token && token <= state.definitionEnds[d])
          Widen(spans, {index.SpanOf(first).start,
                        index.SpanOf(state.definitionEnds[d]).end});
      }
    if (index.stateListOpen >= 0 && index.stateListClose >= 0 &&
        index.stateListOpen <= token && token <= index.stateListClose)
      Widen(spans, {index.SpanOf(index.stateListOpen).start,
                    index.SpanOf(index.stateListClose).end});
  }
  // The whole scanned text always comes last; when no token is at the place, it is the only span.
  Widen(spans, {{0, 0}, index.PointOf(uint32_t(index.scanned.size()))});
  return spans;
}
