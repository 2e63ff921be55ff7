// Emit: writes the templates of the generated text into an OutputFile. A
// template is a string literal that reads like the lines it writes, each
// "%s" standing for a name or text of the model, copied verbatim.
#pragma once

#include <cstddef>
#include <string_view>
#include <utility>

#include "base/template_pieces.h"
#include "writer/output_file.h"

// Unrolled, so that the compiler sees the size of each literal piece and
// copies it with a few moves instead of a call.
template <typename Out, size_t Fields, size_t... I, typename... Values>
void EmitInOrder(Out& out, const TemplatePieces<Fields>& pieces,
                 std::index_sequence<I...>, const Values&... values) {
  ((out.Put(pieces.piece[I]), out.Put(std::string_view(values))), ...);
  out.Put(pieces.piece[Fields]);
}

// Out is an OutputFile, or any text sink with the same Put.
template <typename Out, size_t Fields, typename... Values>
void EmitPieces(Out& out, const TemplatePieces<Fields>& pieces,
                const Values&... values) {
  static_assert(sizeof...(values) == Fields,
                "one value for each %s of the template");
  EmitInOrder(out, pieces, std::make_index_sequence<Fields>(), values...);
}

// Writes the template (a string literal), each "%s" replaced by the next of
// the values, verbatim. A macro, so that each template is split where it
// stands, at compile time, and still reads like the text it writes.
#define EMIT(out, templ, ...)                               \
  do {                                                      \
    static constexpr auto kPieces = TEMPLATE_PIECES(templ); \
    EmitPieces(out, kPieces, ##__VA_ARGS__);                \
  } while (false)
