// Formatting one description: its text laid out the one way, with proof
// that fsmgen reads the same tokens, strays and comments in the result.
#pragma once

#include <string>
#include <string_view>

#include "base/source_pos.h"

struct FormatResult {
  // 0 formatted; 1 the text does not parse (or could not be laid out
  // without a change in what the scanner reads); 2 the scanner ended the
  // run (a fatal condition, as fsmgen ends with status 2) or memory ran out.
  int status = 0;
  std::string text;  // the formatted bytes, when status is 0
  SourcePos at;      // where the text was refused, when status is not 0
  std::string message;
  // Refused for its layout alone: fsmgen reads the text, but would read
  // the layout otherwise.
  bool layoutRefused = false;
};

// Formats the bytes of a description. The bytes from the first Ctrl-Z on
// are kept as they are; carriage returns, which fsmgen never sees, are
// dropped, and every line ends as the first one did (a carriage return and
// a newline, or a newline).
FormatResult FormatDescription(std::string_view input);
