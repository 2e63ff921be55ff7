// Where the checker's places stand in a document's text: the byte offset of
// a SourcePos (a line between "\n"s, a column that counts no carriage
// return), and the token fsmgen's scanner reads from there.
#pragma once

#include <cstddef>

#include "base/source_pos.h"
#include "lsp/positions.h"

class FindingPlaces {
 public:
  // lines must outlive this.
  explicit FindingPlaces(const LineIndex& lines) : lines_(lines) {}

  size_t Offset(SourcePos pos) const { return lines_.SourceOffset(pos); }
  // The end of the token that begins at pos, or pos's own offset when no
  // token begins there. A token never spans lines, and one that begins at
  // pos reads the same whatever stands before it on the line, so only the
  // rest of the line is scanned.
  size_t TokenEnd(SourcePos pos) const;
  // The offset `bytes` bytes that the scanner reads (carriage returns left
  // out) after offset, not past its line.
  size_t Advance(size_t offset, int bytes) const;

 private:
  const LineIndex& lines_;
};
