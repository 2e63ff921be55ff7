/*
 * Splits a description at its first Ctrl-Z and drops every carriage return from the part before
 * it. The line-end style is taken from the first line alone. JoinSource undoes this: it turns each
 * newline back into a CR LF when the first line had one, then appends the tail unchanged.
 */
#include "fmt/source_text.h"

#include <cstddef>

namespace {
constexpr char kCtrlZ = 26;
}  // namespace

SourceText SplitSource(std::string_view input) {
  SourceText source;
  const size_t cut = input.find(kCtrlZ);
  const std::string_view body = input.substr(0, cut);
  if (cut != std::string_view::npos) source.tail = input.substr(cut);
  const size_t firstLineEnd = body.find('\n');
  // Only the first line end decides, so "a\nb\r\n" is not crlf.
  source.crlf = firstLineEnd != std::string_view::npos && firstLineEnd > 0 &&
                body[firstLineEnd - 1] == '\r';
  source.scanned.assign(body);
  const size_t firstReturn = source.scanned.find('\r');
  if (firstReturn == std::string::npos) return source;
  // Compacts in place from the first return: kept bytes are copied forward and the rest erased, so
  // a lone return also goes ("a\rb" gives "ab").
  auto kept = source.scanned.begin() + static_cast<std::ptrdiff_t>(firstReturn);
  for (auto c = kept; c != source.scanned.end(); ++c)
    if (*c != '\r') *kept++ = *c;
  source.scanned.erase(kept, source.scanned.end());
  return source;
}

std::string JoinSource(const SourceText& source, std::string_view formatted) {
  std::string joined;
  if (!source.crlf) {
    joined.reserve(formatted.size() + source.tail.size());
    joined += formatted;
  }
  // In crlf mode every newline of the formatted text becomes CR LF.
  for (size_t at = 0; source.crlf && at < formatted.size();) {
    const size_t end = formatted.find('\n', at);
    joined.append(formatted, at, end - at);
    joined += "\r\n";
    at = end + 1;
  }
  joined += source.tail;
  return joined;
}
