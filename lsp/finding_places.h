// Where the checker's places stand in a document's text: the byte offset of
// a SourcePos (a line between "\n"s, a column that counts no carriage
// return), and the token fsmgen's scanner reads from there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/source_pos.h"
#include "lsp/positions.h"

class FindingPlaces {
 public:
  // lines must outlive this; the text is scanned on the first TokenEnd.
  explicit FindingPlaces(const LineIndex& lines) : lines_(lines) {}

  size_t Offset(SourcePos pos) const { return lines_.SourceOffset(pos); }
  // The end of the token that begins at pos, or pos's own offset when no
  // token begins there.
  size_t TokenEnd(SourcePos pos);
  // The offset `bytes` bytes that the scanner reads (carriage returns left
  // out) after offset, not past its line.
  size_t Advance(size_t offset, int bytes) const;

 private:
  const LineIndex& lines_;
  bool scanned_ = false;
  std::vector<uint32_t> lineStarts_;  // of the scanned text's lines
  std::vector<uint32_t> tokenBegins_, tokenEnds_;  // in the scanned text
};
