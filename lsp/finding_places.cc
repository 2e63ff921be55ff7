#include "lsp/finding_places.h"

#include <algorithm>
#include <string_view>

#include "fmt/source_text.h"
#include "fmt/token_stream.h"

size_t FindingPlaces::TokenEnd(SourcePos pos) {
  const size_t offset = Offset(pos);
  if (!scanned_) {
    scanned_ = true;
    const SourceText source = SplitSource(lines_.text());
    const TokenStream stream = ReadTokens(source.scanned, false);
    lineStarts_.push_back(0);
    for (size_t i = 0; i < source.scanned.size(); ++i)
      if (source.scanned[i] == '\n') lineStarts_.push_back(i + 1);
    for (const TextToken& token : stream.tokens) {
      tokenBegins_.push_back(token.begin);
      tokenEnds_.push_back(token.end);
    }
  }
  if (pos.line < 1 || pos.column < 1 ||
      pos.line > static_cast<int>(lineStarts_.size()))
    return offset;
  const uint32_t at = lineStarts_[pos.line - 1] + (pos.column - 1);
  const auto found =
      std::lower_bound(tokenBegins_.begin(), tokenBegins_.end(), at);
  if (found == tokenBegins_.end() || *found != at) return offset;
  const uint32_t end = tokenEnds_[found - tokenBegins_.begin()];
  return Advance(offset, static_cast<int>(end - at));
}

size_t FindingPlaces::Advance(size_t offset, int bytes) const {
  const std::string_view text = lines_.text();
  while (bytes > 0 && offset < text.size() && text[offset] != '\n') {
    if (text[offset] != '\r') --bytes;
    ++offset;
  }
  return offset;
}
