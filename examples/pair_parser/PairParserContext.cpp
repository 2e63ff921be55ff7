/*
 * Implements the PairParser machine's actions: name and value grow by the character the driver
 * set, EmitPair prints and counts a pair, and EndLine or Resynchronise reset that count for the
 * next line.
 */
#include "PairParserContext.h"

#include <cstdio>

void PairParserContext::BeginPair() {
  name.clear();
  value.clear();
}

void PairParserContext::AppendName() { name += character; }
void PairParserContext::BeginValue() { value.clear(); }
void PairParserContext::AppendValue() { value += character; }

void PairParserContext::EmitPair() {
  ++pairsOnLine;
  std::printf("line %d: %s = \"%s\"\n", line, name.c_str(), value.c_str());
}

void PairParserContext::EndLine() {
  std::printf("line %d: %d pair%s\n", line, pairsOnLine,
              pairsOnLine == 1 ? "" : "s");
  pairsOnLine = 0;
}

void PairParserContext::ReportError() {
  // A line end is named in words, since printing it with %c would break the message.
  if (character == '\n')
    std::printf("line %d: error at column %d: unexpected end of line\n", line,
                column);
  else
    std::printf("line %d: error at column %d: unexpected '%c'\n", line, column,
                character);
}

void PairParserContext::Resynchronise() {
  std::printf("line %d: rest of the line skipped\n", line);
  pairsOnLine = 0;
}
