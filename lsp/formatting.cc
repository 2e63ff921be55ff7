#include "lsp/formatting.h"

#include <new>
#include <string_view>
#include <vector>

#include "fmt/format.h"
#include "fmt/line_edit.h"
#include "lsp/protocol_values.h"

namespace {

// Between two lines that stand once in both texts, past this many lines
// the edit is one replacement of them all: the shortest edit would take
// time and memory that grow with the square of their number.
constexpr size_t kMaxDiffedLines = 20000;

// Lines a[i...] between their start offsets.
size_t LineOffset(const std::vector<std::string_view>& lines,
                  std::string_view text, size_t i) {
  return i < lines.size() ? lines[i].data() - text.data() : text.size();
}

}  // namespace

bool FormattingEdits(const LineIndex& lines, Encoding encoding, Json& edits,
                     std::string& error) {
  const std::string_view text = lines.text();
  const FormatResult result = FormatDescription(text);
  // Memory, not the text: the request fails as any that memory fails.
  if (result.status == 2 && result.at.line == 0) throw std::bad_alloc();
  if (result.status != 0) {
    error = result.message;
    return false;
  }
  edits = Json::array();
  if (result.text == text) return true;
  const std::vector<std::string_view> a = SplitLines(text),
                                      b = SplitLines(result.text);
  size_t head = 0;
  while (head < a.size() && head < b.size() && a[head] == b[head]) ++head;
  size_t tail = 0;
  while (tail < a.size() - head && tail < b.size() - head &&
         a[a.size() - 1 - tail] == b[b.size() - 1 - tail])
    ++tail;
  const std::vector<std::string_view> middleA(a.begin() + head, a.end() - tail),
      middleB(b.begin() + head, b.end() - tail);
  // Replaces lines [fromA, toA) of the text with lines [fromB, toB) of the
  // formatted text, indices counted in the middles.
  const auto replace = [&](size_t fromA, size_t toA, size_t fromB, size_t toB) {
    std::string inserted;
    for (size_t i = fromB; i < toB; ++i) inserted += middleB[i];
    edits.push_back(EditJson(lines, LineOffset(a, text, head + fromA),
                             LineOffset(a, text, head + toA), inserted,
                             encoding));
  };
  const std::vector<LineEdit> script =
      AnchoredEdit(middleA, middleB, kMaxDiffedLines);
  size_t i = 0;
  while (i < script.size()) {
    if (script[i].kind == ' ') {
      ++i;
      continue;
    }
    const size_t fromA = script[i].before, fromB = script[i].after;
    size_t toA = fromA, toB = fromB;
    for (; i < script.size() && script[i].kind != ' '; ++i) {
      if (script[i].kind == '-') toA = script[i].before + 1;
      if (script[i].kind == '+') toB = script[i].after + 1;
    }
    replace(fromA, toA, fromB, toB);
  }
  return true;
}
