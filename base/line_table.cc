/*
 * Indexes a text once so that places can be converted between units. It records the line starts,
 * the offsets of the carriage returns, and each multi-byte UTF-8 character with running totals of
 * the bytes saved when it counts as characters or as UTF-16 units. Each conversion binary-searches
 * these sorted vectors: LineOf searches the starts, WideBefore the wide characters and
 * ReturnsBefore the carriage returns. Column and Offset work within one line by taking whole-text
 * totals and subtracting those at the line's start. Scanner offsets subtract the carriage returns
 * before a place, and TextOffset adds them back.
 */
#include "base/line_table.h"

#include <algorithm>

#include "base/utf8.h"

LineTable::LineTable(std::string_view text, LineBreaks breaks)
    : text_(text), breaks_(breaks) {
  starts_.push_back(0);
  size_t charactersSaved = 0, utf16Saved = 0;
  for (size_t at = 0; at < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[at]);
    if (c == '\n') {
      starts_.push_back(at + 1);
    } else if (c == '\r') {
      returns_.push_back(at);
      const bool pair = at + 1 < text.size() && text[at + 1] == '\n';
      // With kAny, a CR followed by an LF leaves the break to the LF, so CR LF starts one line; a
      // lone CR starts a line itself.
      if (breaks == LineBreaks::kAny && !pair) starts_.push_back(at + 1);
    } else if (c >= 0x80) {
      uint32_t point = 0;
      const size_t length = DecodeUtf8(text, at, point);
      // Only a sequence longer than one byte is recorded; any other result steps a single byte, so
      // such a byte counts as one unit.
      if (length > 1) {
        charactersSaved += length - 1;
        // A 4-byte character is a UTF-16 pair, so it saves 2 UTF-16 units and 3 characters; é
        // saves 1 in both.
        utf16Saved += length - (length == 4 ? 2 : 1);
        wide_.push_back(
            {at, charactersSaved, utf16Saved, static_cast<uint8_t>(length)});
        at += length;
        continue;
      }
    }
    ++at;
  }
}

size_t LineTable::LineStart(int line) const {
  return starts_[static_cast<size_t>(std::clamp(line, 0, LineCount() - 1))];
}

size_t LineTable::ContentEnd(int line) const {
  line = std::clamp(line, 0, LineCount() - 1);
  if (line + 1 == LineCount()) return text_.size();
  const size_t start = starts_[static_cast<size_t>(line)];
  size_t end = starts_[static_cast<size_t>(line) + 1];
  // The next line starts after its break. Under kNewline, a CR before the LF is left as content.
  if (text_[end - 1] == '\n') --end;
  // end > start keeps an empty line from ending before its own start.
  if (breaks_ == LineBreaks::kAny && end > start && text_[end - 1] == '\r')
    --end;
  return end;
}

int LineTable::LineOf(size_t offset) const {
  return static_cast<int>(
      std::upper_bound(starts_.begin(), starts_.end(), offset) -
      starts_.begin() - 1);
}

size_t LineTable::WideBefore(size_t offset) const {
  return static_cast<size_t>(
      std::lower_bound(wide_.begin(), wide_.end(), offset,
                       [](const Wide& w, size_t at) { return w.begin < at; }) -
      wide_.begin());
}

size_t LineTable::Saved(size_t wide, ColumnUnit unit) const {
  if (wide == 0) return 0;
  const Wide& w = wide_[wide - 1];
  switch (unit) {
    case ColumnUnit::kUtf16:
      return w.utf16Saved;
    case ColumnUnit::kCharacters:
      return w.charactersSaved;
    default:
      return 0;
  }
}

size_t LineTable::Width(const Wide& wide, ColumnUnit unit) const {
  switch (unit) {
    case ColumnUnit::kUtf16:
      return wide.length == 4 ? 2 : 1;
    case ColumnUnit::kCharacters:
      return 1;
    default:
      return wide.length;
  }
}

size_t LineTable::ReturnsBefore(size_t offset) const {
  return static_cast<size_t>(
      std::lower_bound(returns_.begin(), returns_.end(), offset) -
      returns_.begin());
}

size_t LineTable::UnitsBefore(size_t offset, ColumnUnit unit) const {
  offset = std::min(offset, text_.size());
  switch (unit) {
    case ColumnUnit::kBytes:
      return offset;
    case ColumnUnit::kScannerBytes:
      return offset - ReturnsBefore(offset);
    default:
      break;
  }
  size_t wide = WideBefore(offset);
  // An offset inside a wide character moves back to its start, which counts only the wide
  // characters before it. In kMixed, offset 8 falls inside 𝄞, which begins at 6. That gives 6 - 3
  // saved = UTF-16 column 3.
  if (wide > 0 && wide_[wide - 1].begin + wide_[wide - 1].length > offset)
    offset = wide_[--wide].begin;
  return offset - Saved(wide, unit);
}

size_t LineTable::Column(size_t offset, ColumnUnit unit) const {
  offset = std::min(offset, text_.size());
  const int line = LineOf(offset);
  // The offset is clamped to the content end, so an offset inside a line break counts as the end
  // of its line.
  return UnitsBefore(std::min(offset, ContentEnd(line)), unit) -
         UnitsBefore(starts_[static_cast<size_t>(line)], unit);
}

size_t LineTable::Offset(int line, size_t column, ColumnUnit unit) const {
  if (line >= LineCount()) return text_.size();
  line = std::max(line, 0);
  const size_t start = starts_[static_cast<size_t>(line)];
  const size_t end = ContentEnd(line);
  switch (unit) {
    case ColumnUnit::kBytes:
      return start + std::min(column, end - start);
    case ColumnUnit::kScannerBytes: {
      const size_t first = ScannerOffset(start);
      const size_t last = ScannerOffset(end);
      // Works in scanner offsets so the column skips carriage returns, then maps back and is kept
      // within the content.
      return std::min(TextOffset(first + std::min(column, last - first)), end);
    }
    default:
      break;
  }
  // The last wide character of the line that begins within column units.
  const size_t first = WideBefore(start), last = WideBefore(end);
  const size_t savedBefore = Saved(first, unit);
  // The units from the line's start to the start of wide character wide: the byte distance minus
  // the bytes saved by the wide characters in between.
  const auto unitsBefore = [&](size_t wide) {
    return wide_[wide].begin - start - (Saved(wide, unit) - savedBefore);
  };
  size_t low = first, high = last;  // the answer is in [low - 1, high)
  while (low < high) {
    const size_t mid = low + (high - low) / 2;
    if (unitsBefore(mid) <= column)
      low = mid + 1;
    else
      high = mid;
  }
  // No wide character of the line begins within column units, so bytes and units agree up to
  // there.
  if (low == first) return start + std::min(column, end - start);
  const Wide& wide = wide_[low - 1];
  const size_t reached = unitsBefore(low - 1);
  const size_t width = Width(wide, unit);
  // A column inside the character's units leads to the character's start. In kMixed, UTF-16 column
  // 4 reaches 𝄞 at units 3 and 4, so the result is offset 6.
  if (column < reached + width) return wide.begin;
  const size_t after = wide.begin + wide.length;
  return after + std::min(column - reached - width, end - after);
}

size_t LineTable::ScannerOffset(size_t offset) const {
  offset = std::min(offset, text_.size());
  return offset - ReturnsBefore(offset);
}

size_t LineTable::TextOffset(size_t scannerOffset) const {
  // The k-th carriage return stands at returns_[k], which is returns_[k] - k
  // in the scanner's text: count those at or before scannerOffset.
  size_t low = 0, high = returns_.size();
  while (low < high) {
    const size_t mid = low + (high - low) / 2;
    if (returns_[mid] - mid <= scannerOffset)
      low = mid + 1;
    else
      high = mid;
  }
  return std::min(scannerOffset + low, text_.size());
}
