// Feeds standard input to a PairParser one character at a time, each
// character as the event of its class.
#include <cctype>
#include <cstdio>

#include "pairParser.h"

namespace {

void Feed(PairParser& parser, int c) {
  parser.character = static_cast<char>(c);
  ++parser.column;
  if (c == '\n') {
    parser.Newline();
    ++parser.line;
    parser.column = 0;
  } else if (std::isalpha(c)) {
    parser.Letter();
  } else if (std::isdigit(c)) {
    parser.Digit();
  } else if (c == '=') {
    parser.Equals();
  } else if (c == ';') {
    parser.Separator();
  } else if (c == ' ' || c == '\t') {
    parser.Blank();
  } else {
    parser.Other();
  }
}

}  // namespace

int main() {
  PairParser parser;
  int c = 0;
  int last = '\n';
  while ((c = std::getchar()) != EOF) Feed(parser, last = c);
  if (last != '\n') Feed(parser, '\n');  // a last line without its line end
  return 0;
}
