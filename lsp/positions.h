// Places in a document's text as the protocol gives them (a line and a
// character counted in the negotiated encoding's code units), as byte
// offsets, as the language features' TextPoint, and as the checker's
// SourcePos, each converted exactly into the others.
#pragma once

#include <cstddef>
#include <string_view>

#include "base/line_table.h"
#include "base/source_pos.h"
#include "lsp/language.h"

// The unit of a position's character: UTF-8 bytes, UTF-16 code units or
// code points. A byte that begins no valid UTF-8 sequence counts as one
// unit in each (the replacement character a client shows for it).
enum class Encoding { kUtf8, kUtf16, kUtf32 };

// A protocol position: 0-based line, 0-based character in that line.
struct LinePosition {
  int line = 0;
  int character = 0;
};

// The places of one text in the protocol's lines (broken at "\n", "\r\n"
// and a lone "\r") and in fsmgen's (broken at "\n"), two tables of one
// text. The text must outlive the index.
class LineIndex {
 public:
  explicit LineIndex(std::string_view text);

  std::string_view text() const { return lines_.Text(); }
  int LineCount() const { return lines_.LineCount(); }

  // The byte offset of a position; a line past the last is the end of the
  // text, a character past the line's end is its end (before the line
  // break), and one inside a character's bytes or a UTF-16 pair is the
  // start of that character. Negative numbers count as 0.
  size_t Offset(LinePosition at, Encoding encoding) const;
  // The position of a byte offset (clamped to the text); an offset inside
  // a character's bytes counts that character's units as not reached.
  LinePosition Position(size_t offset, Encoding encoding) const;
  // How many units of the encoding the characters that begin in
  // [begin, end) and end there make.
  size_t Units(size_t begin, size_t end, Encoding encoding) const;

  // TextPoint (a line between "\n"s, a byte in it) and a byte offset, both
  // clamped to the text.
  size_t PointOffset(TextPoint at) const;
  TextPoint Point(size_t offset) const;

  // The offset of the checker's place: its line between "\n"s and its
  // 1-based column that counts no carriage return; clamped to the text.
  size_t SourceOffset(SourcePos pos) const;
  // The offset just after the bytes bytes that the scanner reads
  // (carriage returns left out) from offset on, not past its line.
  size_t ScannerAdvance(size_t offset, size_t bytes) const;

 private:
  LineTable lines_;
  LineTable newlineLines_;
};
