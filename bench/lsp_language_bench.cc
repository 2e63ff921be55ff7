// Times the language features of fsmgen-lsp on the descriptions named on
// the command line (bench/generate.py writes them): the index's build, the
// whole-document answers (the outline also as the JSON text of its
// answer), and the queries at a thousand names spread over
// the text (definition, references, highlights, hover, completion), with
// their median and largest time.
//
//     lsp_language_bench build/bench/lsp-5000.fsm ...
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "lsp/document_index.h"
#include "lsp/document_symbols.h"
#include "lsp/positions.h"

namespace {

using Clock = std::chrono::steady_clock;

// Wall time of one call in microseconds, taken on the steady clock so that changes to the system
// clock do not skew it.
double MicrosecondsOf(const std::function<void()>& work) {
  const Clock::time_point start = Clock::now();
  work();
  return std::chrono::duration<double, std::micro>(Clock::now() - start)
      .count();
}

struct Times {
  double median;
  double most;
};

// Sorts its own copy of the samples; with five runs, index 2 picks the third fastest as the
// median, and back() is the slowest.
Times Spread(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  return {times[times.size() / 2], times.back()};
}

void Row(const char* what, Times t) {
  std::printf("  %-18s median %9.1f us   largest %9.1f us\n", what, t.median,
              t.most);
}

// Reads the file as raw bytes, builds the index five times, times each whole-document answer five
// times, then times each query once per chosen name.
void Measure(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  const std::string text = bytes.str();
  std::shared_ptr<const DocumentIndex> index;
  std::vector<double> builds;
  // Every run builds from the same text; the counts printed below come from the index the last run
  // left.
  for (int run = 0; run < 5; ++run)
    builds.push_back(MicrosecondsOf([&] { index = IndexDocument(text); }));
  std::printf("%s: %zu bytes, %zu transitions, %zu tokens, status %d\n",
              path.c_str(), text.size(), index->transitions.size(),
              index->tokens.size(), index->status);
  Row("index", Spread(builds));
  std::vector<double> outline, symbols, tokens, folds;
  // Built once, outside the timed work, so the JSON row measures only the outline and its text
  // with UTF-16 positions.
  const LineIndex lines(text);
  for (int run = 0; run < 5; ++run) {
    outline.push_back(MicrosecondsOf([&] { Outline(*index); }));
    symbols.push_back(MicrosecondsOf([&] {
      DocumentSymbolsText(Outline(*index), lines, Encoding::kUtf16);
    }));
    tokens.push_back(MicrosecondsOf([&] { SemanticTokens(*index); }));
    folds.push_back(MicrosecondsOf([&] { FoldingRanges(*index); }));
  }
  Row("outline", Spread(outline));
  Row("outline as JSON", Spread(symbols));
  Row("semantic tokens", Spread(tokens));
  Row("folding ranges", Spread(folds));
  // A thousand names spread evenly over the text.
  std::vector<TextPoint> points;
  // Tries every step-th token: with 25000 tokens the step is 25, giving 1000 tries, and fewer than
  // 1000 tokens make the step 1. Only tokens naming a symbol are kept, so fewer than a thousand
  // points may remain.
  const size_t step = std::max<size_t>(1, index->tokens.size() / 1000);
  for (size_t i = 0; i < index->tokens.size(); i += step)
    if (index->tokens[i].symbol >= 0)
      points.push_back(index->SpanOf(static_cast<int>(i)).start);
  std::vector<double> definition, references, highlights, hover, completion;
  for (const TextPoint& at : points) {
    definition.push_back(MicrosecondsOf([&] { Definition(*index, at); }));
    references.push_back(MicrosecondsOf([&] { References(*index, at, true); }));
    highlights.push_back(MicrosecondsOf([&] { Highlights(*index, at); }));
    // Hover fills these locals, so each timed call writes into fresh ones.
    hover.push_back(MicrosecondsOf([&] {
      std::string markdown;
      TextSpan span;
      Hover(*index, at, markdown, span);
    }));
    completion.push_back(MicrosecondsOf([&] { Completions(*index, at); }));
  }
  std::printf("  queries at %zu names:\n", points.size());
  Row("definition", Spread(definition));
  Row("references", Spread(references));
  Row("highlights", Spread(highlights));
  Row("hover", Spread(hover));
  Row("completion", Spread(completion));
}

}  // namespace

int main(int argc, char** argv) {
  // Status 2 when no description is named.
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s description...\n", argv[0]);
    return 2;
  }
  for (int i = 1; i < argc; ++i) Measure(argv[i]);
  return 0;
}
