// The text of a description as the checker mends it between runs of the
// reader: each refused construct is blanked out or replaced by bytes of
// the same length, or a missing '}' put where nothing follows it on its
// line, so that every token left keeps its line and column and the
// findings of a later run stand where the user's text has them.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/line_table.h"
#include "base/source_pos.h"
#include "reader/token_stream.h"

// text with c put at offset, in a string of just its size (a description
// may be large, and growing a string in place doubles its room).
std::string Inserted(std::string_view text, size_t offset, char c);

class RepairedText {
 public:
  explicit RepairedText(std::string text);

  const std::string& Text() const { return text_; }
  // How many changes the text has had.
  int Changes() const { return changes_; }

  // The tokens of the text as it stands (the scanner alone), read again
  // after each change.
  const std::vector<TextToken>& Tokens();
  // The text as the grammar alone reads it, read again after each change.
  const TokenStream& Parsed();
  // The token that begins at offset, or the next one; Tokens().size()
  // when none is left.
  size_t TokenAt(size_t offset);
  std::string_view TokenText(const TextToken& token) const;
  SourcePos PosAt(size_t offset) const;
  size_t OffsetOf(SourcePos pos) const;
  // The end of offset's line, before its newline.
  size_t LineEnd(size_t offset) const {
    return lines_->ContentEnd(lines_->LineOf(offset));
  }

  // Spaces for every byte of [begin, end) but the line ends.
  void Blank(size_t begin, size_t end);
  // The bytes at offset, as many as text holds, replaced by text.
  void Overwrite(size_t offset, std::string_view text);
  // c put at offset, where the rest of its line holds no token.
  void Insert(size_t offset, char c);

 private:
  void Changed();

  std::string text_;
  std::optional<LineTable> lines_;  // of text_, made again at each change
  std::vector<TextToken> tokens_;
  bool tokensRead_ = false;
  TokenStream parsed_;
  bool parsedRead_ = false;
  int changes_ = -1;
};
