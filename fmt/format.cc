#include "fmt/format.h"

#include <algorithm>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/line_table.h"
#include "fmt/layout.h"
#include "fmt/pieces.h"
#include "fmt/source_text.h"
#include "reader/grammar.hh"
#include "reader/text_input.h"
#include "reader/token_stream.h"

namespace {

FormatResult Refused(const TokenStream& stream) {
  FormatResult result;
  result.status = stream.status;
  result.at = stream.stoppedAt;
  result.message = stream.message;
  return result;
}

// The line and column of offset in text.
SourcePos PosAt(std::string_view text, size_t offset) {
  const LineTable lines(text);
  return {lines.LineOf(offset) + 1,
          static_cast<int>(lines.Column(offset, ColumnUnit::kBytes)) + 1};
}

// What the refusal of a layout names: the piece that would read otherwise.
std::string WhatChanges(std::string_view text, const Piece& piece) {
  switch (piece.kind) {
    case PieceKind::kLineComment:
      return "this line comment";
    case PieceKind::kBlockComment:
      return "this block comment";
    case PieceKind::kStray:
      return "this stray character";
    case PieceKind::kToken:
      break;
  }
  if (piece.code == VERSION) return "this version line";
  return "the token '" +
         std::string(text.substr(piece.begin, piece.end - piece.begin)) + "'";
}

// The refusal of a layout in which fsmgen would read the text otherwise
// from where difference says.
FormatResult LayoutRefused(std::string_view text,
                           const Difference& difference) {
  FormatResult result;
  result.status = 1;
  result.layoutRefused = true;
  result.at =
      PosAt(text, difference.atEnd ? text.size() : difference.piece.begin);
  result.message =
      (difference.atEnd ? std::string("the end of the text")
                        : WhatChanges(text, difference.piece)) +
      " cannot be laid out without changing what fsmgen reads in it";
  return result;
}

// Lays out scanned, whose stream parses, and checks that the layout reads
// as the text does (the formatted text is read as it is compared, its
// pieces never kept); the line ends and the tail of source, when there is
// one, are put back.
FormatResult LaidOut(std::string_view scanned, const SourceText* source,
                     const TokenStream& stream) {
  std::string formatted = LayOut(scanned, stream);
  if (const std::optional<Difference> difference =
          FirstDifference(scanned, stream, formatted))
    return LayoutRefused(scanned, *difference);
  FormatResult result;
  result.text = source != nullptr && (source->crlf || !source->tail.empty())
                    ? JoinSource(*source, formatted)
                    : std::move(formatted);
  return result;
}

// Formats scanned, the text the scanner reads, of source (see LaidOut).
FormatResult Formatted(std::string_view scanned, const SourceText* source) {
  // The layout needs the tokens' roles only, not the tree's nodes.
  const TokenStream stream = ReadTokens(scanned, true, false);
  if (stream.outOfMemory) throw std::bad_alloc();  // no fault of the text
  if (stream.status != 0) return Refused(stream);
  return LaidOut(scanned, source, stream);
}

}  // namespace

FormatResult FormatDescription(std::string_view input) {
  try {
    // A text that the scanner reads as it stands is not copied: SplitSource
    // would give its very bytes.
    if (IsScannedText(input)) return Formatted(input, nullptr);
    const SourceText source = SplitSource(input);
    return Formatted(source.scanned, &source);
  } catch (const std::bad_alloc&) {
    FormatResult result;
    result.status = 2;
    result.message = "out of memory";
    return result;
  }
}
