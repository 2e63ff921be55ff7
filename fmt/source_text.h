// A description's bytes as the formatter splits them: the text that the
// scanner reads, and what the reader never sees.
#pragma once

#include <string>
#include <string_view>

struct SourceText {
  // The bytes before the first Ctrl-Z with every carriage return dropped,
  // exactly the characters fsmgen's scanner receives.
  std::string scanned;
  // The first Ctrl-Z and every byte behind it, kept as they are; empty
  // when the text holds no Ctrl-Z.
  std::string tail;
  // Whether the first line end of the scanned part is a carriage return and
  // a newline: the formatted text then ends every line so.
  bool crlf = false;
};

SourceText SplitSource(std::string_view input);

// The formatted text of scanned, put back together with the line ends and
// the tail of source.
std::string JoinSource(const SourceText& source, std::string_view formatted);
