/*
 * Holds a description's text while the checker mends it, with lazily read caches over the current
 * bytes. Every edit goes through Blank, Overwrite or Insert, and each of these ends in Changed
 * when bytes differ. Changed rebuilds the line table and drops both token caches, so Tokens and
 * Parsed read the new text on their next call. PosAt, OffsetOf and LineEnd always see the table of
 * the current text.
 */
#include "check/repaired_text.h"

#include <algorithm>
#include <utility>

// changes_ starts at -1, so this first Changed leaves the count at 0 for the unedited text.
RepairedText::RepairedText(std::string text) : text_(std::move(text)) {
  Changed();
}

void RepairedText::Changed() {
  lines_.emplace(text_);
  tokensRead_ = false;
  // Empties the old stream at once so its tokens are not held until the next Parsed call.
  parsed_ = TokenStream();
  parsedRead_ = false;
  ++changes_;
}

const std::vector<TextToken>& RepairedText::Tokens() {
  if (!tokensRead_) {
    tokens_ = ReadTokens(text_, false).tokens;
    tokensRead_ = true;
  }
  return tokens_;
}

const TokenStream& RepairedText::Parsed() {
  if (!parsedRead_) {
    parsed_ = ReadTokens(text_, true);
    parsedRead_ = true;
  }
  return parsed_;
}

size_t RepairedText::TokenAt(size_t offset) {
  const std::vector<TextToken>& tokens = Tokens();
  // Finds the first token whose begin is not before offset. With tokens beginning at 0, 4 and 9,
  // offset 4 gives 1 and offset 5 gives 2.
  return size_t(std::lower_bound(tokens.begin(), tokens.end(), offset,
                                 [](const TextToken& token, size_t at) {
                                   return token.begin < at;
                                 }) -
                tokens.begin());
}

std::string_view RepairedText::TokenText(const TextToken& token) const {
  return std::string_view(text_).substr(token.begin, token.end - token.begin);
}

SourcePos RepairedText::PosAt(size_t offset) const {
  const int line = lines_->LineOf(offset);
  return {line + 1, int(offset - lines_->LineStart(line)) + 1};
}

size_t RepairedText::OffsetOf(SourcePos pos) const {
  // A line outside the table gives offset 0. The column is not checked against the line's length.
  if (pos.line < 1 || pos.line > lines_->LineCount()) return 0;
  return lines_->LineStart(pos.line - 1) + size_t(pos.column) - 1;
}

void RepairedText::Blank(size_t begin, size_t end) {
  bool changed = false;
  for (size_t i = begin; i < end && i < text_.size(); ++i) {
    // Keeping newlines keeps every later token's line. Skipping spaces means blanking spaces alone
    // records no change.
    if (text_[i] == '\n' || text_[i] == ' ') continue;
    text_[i] = ' ';
    changed = true;
  }
  if (changed) Changed();
}

void RepairedText::Overwrite(size_t offset, std::string_view text) {
  // The length is clamped to the bytes left after offset. With 10 bytes, offset 8 and "abcd", only
  // "ab" is written.
  const size_t length = std::min(text.size(), text_.size() - offset);
  // Identical bytes are not a change, so Changes() and the caches stay as they are.
  if (text_.compare(offset, length, text.substr(0, length)) == 0) return;
  text_.replace(offset, length, text.substr(0, length));
  Changed();
}

void RepairedText::Insert(size_t offset, char c) {
  text_ = Inserted(text_, offset, c);
  Changed();
}

std::string Inserted(std::string_view text, size_t offset, char c) {
  std::string grown;
  grown.reserve(text.size() + 1);
  grown.append(text.substr(0, offset));
  grown.push_back(c);
  grown.append(text.substr(offset));
  return grown;
}
