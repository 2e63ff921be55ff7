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

// Where formatted stops reading as the text of pieces does (as
// FirstDifference says; pieces.size() too when formatted does not scan).
// The streams are freed as soon as their pieces are made: a large
// description's tokens take more room than its text.
std::optional<size_t> Difference(std::string_view text,
                                 const std::vector<Piece>& pieces,
                                 std::string_view formatted) {
  TokenStream again = ReadTokens(formatted, false);
  if (again.outOfMemory) throw std::bad_alloc();  // no fault of the layout
  if (again.status != 0) return pieces.size();
  const std::vector<Piece> formattedPieces = SplitPieces(formatted, again);
  again = TokenStream();
  return FirstDifference(text, pieces, formatted, formattedPieces);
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
    // coverage: unreachable, the layout keeps each comment between its tokens
    case PieceKind::kLineComment:
      return "this line comment";   // coverage: unreachable, as above
    case PieceKind::kBlockComment:  // coverage: unreachable, as above
      return "this block comment";  // coverage: unreachable, as above
    case PieceKind::kStray:
      return "this stray character";
    case PieceKind::kToken:
      break;
  }
  if (piece.code == VERSION) return "this version line";
  return "the token '" +
         std::string(text.substr(piece.begin, piece.end - piece.begin)) + "'";
}

// The refusal of a layout in which fsmgen would read the piece at index
// otherwise (the end of the text for pieces.size()).
FormatResult LayoutRefused(std::string_view text,
                           const std::vector<Piece>& pieces, size_t index) {
  FormatResult result;
  result.status = 1;
  result.layoutRefused = true;
  const bool atEnd = index == pieces.size();
  result.at = PosAt(text, atEnd ? text.size() : pieces[index].begin);
  result.message =
      (atEnd ? std::string("the end of the text")
             : WhatChanges(text, pieces[index])) +
      " cannot be laid out without changing what fsmgen reads in it";
  return result;
}

// Lays out scanned, whose stream parses, and checks that the layout reads
// as the text does; the line ends and the tail of source, when there is
// one, are put back.
FormatResult LaidOut(std::string_view scanned, const SourceText* source,
                     TokenStream& stream) {
  const std::vector<Piece> pieces = SplitPieces(scanned, stream);
  stream = TokenStream();
  std::string formatted = LayOut(scanned, pieces);
  if (const std::optional<size_t> index =
          Difference(scanned, pieces, formatted))
    return LayoutRefused(scanned, pieces, *index);
  FormatResult result;
  result.text = source != nullptr && (source->crlf || !source->tail.empty())
                    ? JoinSource(*source, formatted)
                    : std::move(formatted);
  return result;
}

// Formats scanned, the text the scanner reads, of source (see LaidOut).
FormatResult Formatted(std::string_view scanned, const SourceText* source) {
  TokenStream stream = ReadTokens(scanned);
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
