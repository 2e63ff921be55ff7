/*
 * Converts between the protocol's positions, byte offsets, TextPoints and the checker's SourcePos
 * over two LineTables of the same text. lines_ breaks at every kind of line break and serves the
 * protocol, with the column unit picked from the negotiated encoding. newlineLines_ breaks only at
 * "\n" and serves TextPoint in plain bytes and SourcePos in scanner bytes, which skip carriage
 * returns.
 */
#include "lsp/positions.h"

#include <algorithm>

namespace {

// UTF-32 units are code points, so that case falls through to kCharacters.
ColumnUnit UnitOf(Encoding encoding) {
  switch (encoding) {
    case Encoding::kUtf8:
      return ColumnUnit::kUtf8;
    case Encoding::kUtf16:
      return ColumnUnit::kUtf16;
    case Encoding::kUtf32:
      break;
  }
  return ColumnUnit::kCharacters;
}

// Negative inputs become 0 before the cast, since a negative int cast to size_t would wrap to a
// huge offset.
size_t Clamped(int n) { return static_cast<size_t>(std::max(n, 0)); }

}  // namespace

LineIndex::LineIndex(std::string_view text)
    : lines_(text, LineBreaks::kAny), newlineLines_(text) {}

size_t LineIndex::Offset(LinePosition at, Encoding encoding) const {
  return lines_.Offset(at.line, Clamped(at.character), UnitOf(encoding));
}

LinePosition LineIndex::Position(size_t offset, Encoding encoding) const {
  return {lines_.LineOf(std::min(offset, text().size())),
          static_cast<int>(lines_.Column(offset, UnitOf(encoding)))};
}

size_t LineIndex::Units(size_t begin, size_t end, Encoding encoding) const {
  const ColumnUnit unit = UnitOf(encoding);
  return lines_.UnitsBefore(end, unit) - lines_.UnitsBefore(begin, unit);
}

size_t LineIndex::PointOffset(TextPoint at) const {
  return newlineLines_.Offset(at.line, Clamped(at.byte), ColumnUnit::kBytes);
}

TextPoint LineIndex::Point(size_t offset) const {
  return {newlineLines_.LineOf(std::min(offset, text().size())),
          static_cast<int>(newlineLines_.Column(offset, ColumnUnit::kBytes))};
}

size_t LineIndex::SourceOffset(SourcePos pos) const {
  return newlineLines_.Offset(pos.line - 1, Clamped(pos.column - 1),
                              ColumnUnit::kScannerBytes);
}

size_t LineIndex::ScannerAdvance(size_t offset, size_t bytes) const {
  offset = std::min(offset, text().size());
  // Without this, bytes - 1 below would wrap.
  if (bytes == 0) return offset;
  // Just after the last of those bytes: a carriage return behind it stays
  // out, and so does the line's end.
  const size_t last =
      newlineLines_.TextOffset(newlineLines_.ScannerOffset(offset) + bytes - 1);
  // In "ab\rc", offset 0 and 3 bytes give scanner offset 2, which is 'c' at text offset 3, so the
  // result is 4.
  return std::min(last + 1,
                  newlineLines_.ContentEnd(newlineLines_.LineOf(offset)));
}
