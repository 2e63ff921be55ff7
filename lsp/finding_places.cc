#include "lsp/finding_places.h"

#include <string>
#include <string_view>

#include "reader/token_stream.h"

size_t FindingPlaces::TokenEnd(SourcePos pos) const {
  const size_t offset = Offset(pos);
  const std::string_view text = lines_.text();
  // The rest of the line as the scanner reads it: no carriage return, and
  // nothing from a Ctrl-Z on.
  std::string rest;
  for (size_t at = offset;
       at < text.size() && text[at] != '\n' && text[at] != '\x1a'; ++at)
    if (text[at] != '\r') rest += text[at];
  const TokenStream stream = ReadTokens(rest, false);
  if (stream.tokens.empty() || stream.tokens.front().begin != 0) return offset;
  return Advance(offset, static_cast<int>(stream.tokens.front().end));
}

size_t FindingPlaces::Advance(size_t offset, int bytes) const {
  const std::string_view text = lines_.text();
  while (bytes > 0 && offset < text.size() && text[offset] != '\n') {
    if (text[offset] != '\r') --bytes;
    ++offset;
  }
  return offset;
}
