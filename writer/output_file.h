// An output file written through a reused buffer, remembering the first
// write error so that it can be reported when the file is closed; and Emit,
// which writes the templates of the generated text into it.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

struct OutputFile {
  int fd = -1;  // -1 while closed
  std::string name;
  int error = 0;  // errno of the first failed write, 0 while all went well
  // The text goes in here first and on to the file a whole buffer at a
  // time: the pieces of the templates are a few bytes each, far too small
  // to be worth a system call apiece.
  std::unique_ptr<char[]> buffer;
  size_t used = 0;
};

constexpr size_t kOutputBufferBytes = size_t{1} << 20;

// Creates or empties the file name; on failure reports
// "<name>: <error text>" on ErrorOut and ends the run with status 1.
void OpenOutput(OutputFile& out, const std::string& name);

// Closes out if it is open; returns false after reporting its first write
// or close error on ErrorOut.
bool CloseOutput(OutputFile& out);

// Fills the buffer with the start of text, writes the full buffer to the
// file and goes on with the rest.
void PutAcrossBuffers(OutputFile& out, std::string_view text);

inline void Put(OutputFile& out, std::string_view text) {
  if (kOutputBufferBytes - out.used < text.size())
    return PutAcrossBuffers(out, text);
  std::memcpy(out.buffer.get() + out.used, text.data(), text.size());
  out.used += text.size();
}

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

// Unrolled, so that the compiler sees the size of each literal piece and
// copies it with a few moves instead of a call.
template <size_t Fields, size_t... I, typename... Values>
void EmitInOrder(OutputFile& out, const TemplatePieces<Fields>& pieces,
                 std::index_sequence<I...>, const Values&... values) {
  ((Put(out, pieces.piece[I]), Put(out, std::string_view(values))), ...);
  Put(out, pieces.piece[Fields]);
}

template <size_t Fields, typename... Values>
void EmitPieces(OutputFile& out, const TemplatePieces<Fields>& pieces,
                const Values&... values) {
  static_assert(sizeof...(values) == Fields,
                "one value for each %s of the template");
  EmitInOrder(out, pieces, std::make_index_sequence<Fields>(), values...);
}

// Writes the template (a string literal), each "%s" replaced by the next of
// the values, verbatim. A macro, so that each template is split where it
// stands, at compile time, and still reads like the text it writes.
#define EMIT(out, templ, ...)                                                 \
  do {                                                                        \
    static constexpr auto kPieces = SplitTemplate<CountFields(templ)>(templ); \
    EmitPieces(out, kPieces, ##__VA_ARGS__);                                  \
  } while (false)
