#include "fmt/source_text.h"

namespace {
constexpr char kCtrlZ = 26;
}  // namespace

SourceText SplitSource(std::string_view input) {
  SourceText source;
  const size_t cut = input.find(kCtrlZ);
  const std::string_view body = input.substr(0, cut);
  if (cut != std::string_view::npos) source.tail = input.substr(cut);
  const size_t firstLineEnd = body.find('\n');
  source.crlf = firstLineEnd != std::string_view::npos && firstLineEnd > 0 &&
                body[firstLineEnd - 1] == '\r';
  source.scanned.reserve(body.size());
  for (char c : body)
    if (c != '\r') source.scanned.push_back(c);
  return source;
}

std::string JoinSource(const SourceText& source, std::string_view formatted) {
  std::string joined;
  joined.reserve(formatted.size() + source.tail.size());
  for (char c : formatted) {
    if (c == '\n' && source.crlf) joined.push_back('\r');
    joined.push_back(c);
  }
  joined += source.tail;
  return joined;
}
