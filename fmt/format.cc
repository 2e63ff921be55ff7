#include "fmt/format.h"

#include <new>
#include <vector>

#include "fmt/layout.h"
#include "fmt/pieces.h"
#include "fmt/source_text.h"
#include "fmt/token_stream.h"

namespace {

void AddBytes(std::string& signature, char kind, std::string_view bytes) {
  signature += kind;
  signature += std::to_string(bytes.size());
  signature += ':';
  signature += bytes;
}

// What fsmgen reads in text, line ends and blanks aside: each token, each
// stray character and each comment, in order.
std::string Signature(std::string_view text, const std::vector<Piece>& pieces) {
  std::string signature;
  for (const Piece& piece : pieces) {
    std::string_view bytes = text.substr(piece.begin, piece.end - piece.begin);
    switch (piece.kind) {
      case PieceKind::kToken:
        AddBytes(signature, 'T', bytes);
        break;
      case PieceKind::kLineComment:
        AddBytes(signature, 'L', LineCommentText(bytes));
        break;
      case PieceKind::kBlockComment:
        AddBytes(signature, 'B', bytes);
        break;
      case PieceKind::kStray:
        for (char c : bytes) AddBytes(signature, 'S', std::string_view(&c, 1));
        break;
    }
  }
  return signature;
}

FormatResult Refused(const TokenStream& stream) {
  FormatResult result;
  result.status = stream.status;
  result.at = stream.stoppedAt;
  result.message = stream.message;
  return result;
}

// Lays out text, which parses, and checks that the layout reads as text
// does.
FormatResult LaidOut(const SourceText& source, const TokenStream& stream) {
  const std::vector<Piece> pieces = SplitPieces(source.scanned, stream);
  FormatResult result;
  std::string formatted = LayOut(source.scanned, pieces);
  const TokenStream again = ReadTokens(formatted);
  if (again.status != 0 ||
      Signature(formatted, SplitPieces(formatted, again)) !=
          Signature(source.scanned, pieces)) {
    result.status = 1;
    result.at = SourcePos{1, 1};
    result.message =
        "cannot be laid out without changing what fsmgen reads in it";
    return result;
  }
  result.text = JoinSource(source, formatted);
  return result;
}

}  // namespace

FormatResult FormatDescription(std::string_view input) {
  try {
    const SourceText source = SplitSource(input);
    const TokenStream stream = ReadTokens(source.scanned);
    if (stream.status != 0) return Refused(stream);
    return LaidOut(source, stream);
  } catch (const std::bad_alloc&) {
    FormatResult result;
    result.status = 2;
    result.message = "out of memory";
    return result;
  }
}
