#include "lsp/positions.h"

#include <algorithm>
#include <cstdint>

#include "base/utf8.h"

namespace {

// The length of the character at text[at] (1 for a byte that begins no
// valid sequence) and the units it counts.
size_t CharacterAt(std::string_view text, size_t at, Encoding encoding,
                   size_t& units) {
  uint32_t point = 0;
  size_t length = DecodeUtf8(text, at, point);
  if (length == 0) {
    units = 1;
    return 1;
  }
  switch (encoding) {
    case Encoding::kUtf8:
      units = length;
      break;
    case Encoding::kUtf16:
      units = point >= 0x10000 ? 2 : 1;
      break;
    case Encoding::kUtf32:
      units = 1;
      break;
  }
  return length;
}

}  // namespace

size_t CountUnits(std::string_view text, size_t begin, size_t end,
                  Encoding encoding) {
  size_t count = 0;
  size_t at = begin;
  while (at < end) {
    size_t units = 0;
    const size_t length = CharacterAt(text, at, encoding, units);
    if (at + length > end) break;
    at += length;
    count += units;
  }
  return count;
}

size_t AdvanceUnits(std::string_view text, size_t begin, size_t end,
                    size_t units, Encoding encoding) {
  size_t at = begin;
  while (at < end && units > 0) {
    size_t count = 0;
    const size_t length = CharacterAt(text, at, encoding, count);
    if (count > units || at + length > end) break;
    at += length;
    units -= count;
  }
  return at;
}

LineIndex::LineIndex(std::string_view text) : text_(text) {
  starts_.push_back(0);
  newlineStarts_.push_back(0);
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') {
      newlineStarts_.push_back(i + 1);
      starts_.push_back(i + 1);
    } else if (text[i] == '\r') {
      if (i + 1 < text.size() && text[i + 1] == '\n') {
        newlineStarts_.push_back(i + 2);
        ++i;
      }
      starts_.push_back(i + 1);
    }
  }
}

size_t LineIndex::ContentEnd(int line) const {
  if (line + 1 >= LineCount()) return text_.size();
  size_t end = starts_[line + 1];
  if (end > 0 && text_[end - 1] == '\n') --end;
  if (end > starts_[line] && text_[end - 1] == '\r') --end;
  return end;
}

size_t LineIndex::Offset(LinePosition at, Encoding encoding) const {
  if (at.line >= LineCount()) return text_.size();
  const int line = std::max(at.line, 0);
  const size_t units = static_cast<size_t>(std::max(at.character, 0));
  return AdvanceUnits(text_, starts_[line], ContentEnd(line), units, encoding);
}

LinePosition LineIndex::Position(size_t offset, Encoding encoding) const {
  offset = std::min(offset, text_.size());
  const int line = static_cast<int>(
      std::upper_bound(starts_.begin(), starts_.end(), offset) -
      starts_.begin() - 1);
  const size_t end = std::min(offset, ContentEnd(line));
  return {line,
          static_cast<int>(CountUnits(text_, starts_[line], end, encoding))};
}

size_t LineIndex::PointOffset(TextPoint at) const {
  if (at.line >= static_cast<int>(newlineStarts_.size())) return text_.size();
  const size_t start = newlineStarts_[std::max(at.line, 0)];
  const size_t end = std::min(text_.find('\n', start), text_.size());
  return std::min(start + static_cast<size_t>(std::max(at.byte, 0)), end);
}

TextPoint LineIndex::Point(size_t offset) const {
  offset = std::min(offset, text_.size());
  const size_t line =
      std::upper_bound(newlineStarts_.begin(), newlineStarts_.end(), offset) -
      newlineStarts_.begin() - 1;
  return {static_cast<int>(line),
          static_cast<int>(offset - newlineStarts_[line])};
}

size_t LineIndex::SourceOffset(SourcePos pos) const {
  const int line = pos.line - 1;
  if (line >= static_cast<int>(newlineStarts_.size())) return text_.size();
  size_t at = newlineStarts_[std::max(line, 0)];
  const size_t end = std::min(text_.find('\n', at), text_.size());
  for (int column = 1; column < pos.column && at < end; ++at)
    if (text_[at] != '\r') ++column;
  // A carriage return before the place's character is not its place.
  while (at < end && text_[at] == '\r') ++at;
  return at;
}
