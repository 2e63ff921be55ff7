#include "lsp/range_formatting.h"

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

#include "fmt/format.h"
#include "lsp/formatting.h"
#include "lsp/language.h"
#include "lsp/protocol_values.h"

namespace {

struct Bytes {
  size_t begin, end;
};

// The bytes of the text that the tokens [first, last] of index cover.
Bytes TokensBytes(const DocumentIndex& index, int first, int last) {
  return {index.OriginalOffset(index.tokens[first].begin),
          index.OriginalOffset(index.tokens[last].end)};
}

// The units of the layout: each header item and each state definition.
std::vector<Bytes> LayoutUnits(const DocumentIndex& index) {
  std::vector<Bytes> units;
  for (const HeaderEntry& header : index.headers)
    units.push_back(TokensBytes(index, header.keywordToken, header.nameToken));
  for (const StateEntry& state : index.states)
    for (size_t k = 0; k < state.heads.size(); ++k)
      units.push_back(TokensBytes(index, index.DefinitionStart(state.heads[k]),
                                  state.definitionEnds[k]));
  return units;
}

// The offset of the line end of line, the end of the text on the last.
size_t LineEnd(const LineIndex& lines, int line) {
  const std::string_view text = lines.text();
  return std::min(text.find('\n', lines.PointOffset({line, 0})), text.size());
}

// range widened to every unit it meets (an empty range meets the unit
// that holds or touches it), then to its whole lines and the units on
// them, until it holds whole lines and whole units.
Bytes Widened(const DocumentIndex& index, const LineIndex& lines, Bytes range) {
  const std::vector<Bytes> units = LayoutUnits(index);
  for (Bytes before{1, 0};
       before.begin != range.begin || before.end != range.end;) {
    before = range;
    for (const Bytes& unit : units) {
      const bool meets =
          range.begin == range.end
              ? unit.begin <= range.begin && range.end <= unit.end
              : unit.begin < range.end && range.begin < unit.end;
      if (!meets) continue;
      range.begin = std::min(range.begin, unit.begin);
      range.end = std::max(range.end, unit.end);
    }
    range.begin = lines.PointOffset({lines.Point(range.begin).line, 0});
    range.end = LineEnd(lines, lines.Point(range.end).line);
  }
  return range;
}

// The tokens of index that begin in range: [first, last), first == last
// when none does.
std::pair<int, int> TokensIn(const DocumentIndex& index, Bytes range) {
  int first = 0;
  const int count = static_cast<int>(index.tokens.size());
  while (first < count &&
         index.OriginalOffset(index.tokens[first].begin) < range.begin)
    ++first;
  int last = first;
  while (last < count &&
         index.OriginalOffset(index.tokens[last].begin) < range.end)
    ++last;
  return {first, last};
}

// The line of the text that the scanned offset of index stands on.
int LineOf(const DocumentIndex& index, const LineIndex& lines,
           uint32_t offset) {
  return lines.Point(index.OriginalOffset(offset)).line;
}

// The bytes of lines [first, last] of the text, with the line end after
// them.
Bytes LinesBytes(const LineIndex& lines, int first, int last) {
  const size_t end = LineEnd(lines, last);
  return {lines.PointOffset({first, 0}),
          end < lines.text().size() ? end + 1 : end};
}

// a and b without the whole lines they begin and end with alike; the
// bytes left out at the start.
size_t TrimEqualLines(std::string_view& a, std::string_view& b) {
  size_t head = 0;
  for (size_t line; (line = a.find('\n', head)) != std::string_view::npos &&
                    a.substr(0, line + 1) == b.substr(0, line + 1);)
    head = line + 1;
  a.remove_prefix(head);
  b.remove_prefix(head);
  size_t tail = 0;  // bytes alike at the ends, then cut back to a line start
  while (tail < a.size() && tail < b.size() &&
         a[a.size() - 1 - tail] == b[b.size() - 1 - tail])
    ++tail;
  while (tail > 0 && a[a.size() - tail] != '\n' &&
         !(tail == a.size() && tail == b.size()))
    --tail;
  if (tail > 0 && a[a.size() - tail] == '\n') --tail;
  a.remove_suffix(tail);
  b.remove_suffix(tail);
  return head;
}

}  // namespace

bool RangeFormattingEdits(const LineIndex& lines, const DocumentIndex& index,
                          size_t begin, size_t end, Encoding encoding,
                          Json& edits, std::string& error) {
  const std::string_view text = lines.text();
  const FormatResult whole = FormatDescription(text);
  if (whole.status != 0) {
    error = whole.message;
    return false;
  }
  edits = Json::array();
  if (whole.text == text) return true;
  const Bytes range = Widened(index, lines, {begin, std::max(begin, end)});
  const auto [first, last] = TokensIn(index, range);
  if (first == last) return true;
  // The same tokens in the formatted text stand on lines of their own: the
  // layout puts each header item and each state definition on its lines.
  const auto formatted = IndexDocument(whole.text);
  const LineIndex formattedLines(whole.text);
  if (formatted->tokens.size() != index.tokens.size())
    return FormattingEdits(lines, encoding, edits, error);
  const Bytes from =
      LinesBytes(lines, LineOf(index, lines, index.tokens[first].begin),
                 LineOf(index, lines, index.tokens[last - 1].end));
  const Bytes to = LinesBytes(
      formattedLines,
      LineOf(*formatted, formattedLines, formatted->tokens[first].begin),
      LineOf(*formatted, formattedLines, formatted->tokens[last - 1].end));
  std::string_view a = text.substr(from.begin, from.end - from.begin);
  std::string_view b =
      std::string_view(whole.text).substr(to.begin, to.end - to.begin);
  const size_t editBegin = from.begin + TrimEqualLines(a, b);
  if (a == b) return true;
  // The text with the edit must format as the text does: then it reads as
  // the text does, as the formatted text does. Where it would not (a
  // comment that the layout moves into the range or out of it), the edits
  // of the whole text.
  std::string candidate(text.substr(0, editBegin));
  candidate.append(b);
  candidate.append(text.substr(editBegin + a.size()));
  if (FormatDescription(candidate).text != whole.text)
    return FormattingEdits(lines, encoding, edits, error);
  edits.push_back(EditJson(lines, editBegin, editBegin + a.size(),
                           std::string(b), encoding));
  return true;
}
