// A template of the generated text, a string literal in which each "%s"
// stands for a name or text of the model, cut into its literal pieces by
// the compiler: the writer writes the pieces and the values in turn, and
// whatever checks the generated text compares a line with them.
#pragma once

#include <cstddef>
#include <string_view>

// A template of the generated text cut at each "%s" into its literal
// pieces, once, by the compiler.
template <size_t Fields>
struct TemplatePieces {
  std::string_view piece[Fields + 1];
};

constexpr size_t CountFields(std::string_view templ) {
  size_t fields = 0;
  for (size_t at = templ.find("%s"); at != std::string_view::npos;
       at = templ.find("%s", at + 2))
    ++fields;
  return fields;
}

template <size_t Fields>
constexpr TemplatePieces<Fields> SplitTemplate(std::string_view templ) {
  TemplatePieces<Fields> pieces{};
  size_t start = 0;
  for (size_t i = 0; i < Fields; ++i) {
    const size_t at = templ.find("%s", start);
    pieces.piece[i] = templ.substr(start, at - start);
    start = at + 2;
  }
  pieces.piece[Fields] = templ.substr(start);
  return pieces;
}

// The pieces of a template given as a string literal, cut where it stands.
#define TEMPLATE_PIECES(templ) SplitTemplate<CountFields(templ)>(templ)
