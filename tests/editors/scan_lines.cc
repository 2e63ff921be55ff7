// Prints fsmgen's own tokens of each line of a file, for the editor
// highlighting tests to compare with. No token of the scanner spans a
// line (a version line and a line comment end with their newline, a block
// comment closes on its own line), so each line is scanned alone, newline
// included. Per line, one event a line, the texts in hexadecimal:
//   STRAY <hex>   characters written to the message stream before a token
//   NAME <hex>, VERSION <hex>, FSMNAME, CONTEXT, HEADER, INITIAL
//   PUNCT <hex>   one of ( ) { } : < > *
//   END           the end of the input line
//
//   scan_lines <file>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "base/run.h"
#include "reader/grammar.hh"
#include "reader/scanner.h"

namespace {

void PrintHex(const char* kind, const char* text, size_t length) {
  std::printf("%s ", kind);
  for (size_t i = 0; i < length; ++i)
    std::printf("%02x", static_cast<unsigned char>(text[i]));
  std::printf("\n");
}

void PrintToken(int token) {
  switch (token) {
    case NAME:
      PrintHex("NAME", TokenValue, std::strlen(TokenValue));
      break;
    case VERSION:
      PrintHex("VERSION", TokenValue, std::strlen(TokenValue));
      break;
    case FSMNAME:
      std::printf("FSMNAME\n");
      break;
    case CONTEXT:
      std::printf("CONTEXT\n");
      break;
    case HEADER:
      std::printf("HEADER\n");
      break;
    case INITIAL:
      std::printf("INITIAL\n");
      break;
    default: {
      const char character = static_cast<char>(token);
      PrintHex("PUNCT", &character, 1);
    }
  }
}

// The stray characters written since the last call.
void PrintStray(FILE* stream, char* const& written, size_t& printed,
                const size_t& length) {
  std::fflush(stream);
  if (length > printed) PrintHex("STRAY", written + printed, length - printed);
  printed = length;
}

void ScanLine(std::string line) {
  FILE* in = fmemopen(&line[0], line.size(), "r");
  char* written = nullptr;
  size_t length = 0;
  size_t printed = 0;
  MessageOut = open_memstream(&written, &length);
  ResetScanner(in);
  LineNumber = 1;
  for (int token = NextToken(); token != 0; token = NextToken()) {
    PrintStray(MessageOut, written, printed, length);
    PrintToken(token);
  }
  PrintStray(MessageOut, written, printed, length);
  std::printf("END\n");
  std::fclose(MessageOut);
  std::free(written);
  std::fclose(in);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: scan_lines <file>\n");
    return 1;
  }
  std::ifstream file(argv[1], std::ios::binary);
  if (!file) {
    std::fprintf(stderr, "scan_lines: %s: cannot be read\n", argv[1]);
    return 1;
  }
  const std::string text((std::istreambuf_iterator<char>(file)),
                         std::istreambuf_iterator<char>());
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    ScanLine(text.substr(start, end - start) + "\n");
    start = end + 1;
  }
  return 0;
}
