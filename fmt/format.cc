#include "fmt/format.h"

#include <new>
#include <utility>
#include <vector>

#include "fmt/layout.h"
#include "fmt/pieces.h"
#include "fmt/source_text.h"
#include "reader/token_stream.h"

namespace {

FormatResult Refused(const TokenStream& stream) {
  FormatResult result;
  result.status = stream.status;
  result.at = stream.stoppedAt;
  result.message = stream.message;
  return result;
}

// Whether formatted reads as the text of pieces does. The streams are
// freed as soon as their pieces are made: a large description's tokens
// take more room than its text.
bool ReadsAlike(std::string_view text, const std::vector<Piece>& pieces,
                std::string_view formatted) {
  TokenStream again = ReadTokens(formatted, false);
  if (again.status != 0) return false;
  const std::vector<Piece> formattedPieces = SplitPieces(formatted, again);
  again = TokenStream();
  return ReadAlike(text, pieces, formatted, formattedPieces);
}

// Lays out the text of source, whose stream parses, and checks that the
// layout reads as the text does.
FormatResult LaidOut(const SourceText& source, TokenStream& stream) {
  const std::vector<Piece> pieces = SplitPieces(source.scanned, stream);
  stream = TokenStream();
  FormatResult result;
  std::string formatted = LayOut(source.scanned, pieces);
  if (!ReadsAlike(source.scanned, pieces, formatted)) {
    result.status = 1;
    result.at = SourcePos{1, 1};
    result.message =
        "cannot be laid out without changing what fsmgen reads in it";
    return result;
  }
  result.text = source.crlf || !source.tail.empty()
                    ? JoinSource(source, formatted)
                    : std::move(formatted);
  return result;
}

}  // namespace

FormatResult FormatDescription(std::string_view input) {
  try {
    const SourceText source = SplitSource(input);
    TokenStream stream = ReadTokens(source.scanned);
    if (stream.status != 0) return Refused(stream);
    return LaidOut(source, stream);
  } catch (const std::bad_alloc&) {
    FormatResult result;
    result.status = 2;
    result.message = "out of memory";
    return result;
  }
}
