// libFuzzer target over the formatter: the bytes of one input are a
// description, formatted as fsmgen-fmt does it. For every input it
// formats, the target checks that formatting the result changes nothing
// and that the result holds the same comments in the same order, and
// aborts (a finding) when it does not.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "fmt/format.h"
#include "fmt/layout.h"
#include "fmt/source_text.h"
#include "reader/token_stream.h"

namespace {

[[noreturn]] void Violated(const char* what) {
  dprintf(2, "fuzz_format: %s\n", what);
  std::abort();
}

// The comments of a description that parses, as the layout writes them.
std::vector<std::string> Comments(std::string_view input) {
  const SourceText source = SplitSource(input);
  const TokenStream stream = ReadTokens(source.scanned);
  if (stream.status != 0) Violated("formatted text does not parse");
  std::vector<std::string> comments;
  for (const TextComment& comment : stream.comments) {
    std::string_view bytes(source.scanned.data() + comment.begin,
                           comment.end - comment.begin);
    comments.emplace_back(comment.toLineEnd ? LineCommentText(bytes) : bytes);
  }
  return comments;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const FormatResult result = FormatDescription(input);
  if (result.status != 0) {
    if (result.message.empty()) Violated("refusal without a message");
    return 0;
  }
  const FormatResult again = FormatDescription(result.text);
  if (again.status != 0) Violated("formatted text refused");
  if (again.text != result.text) Violated("formatting is not idempotent");
  if (Comments(input) != Comments(result.text))
    Violated("comments not kept once each, in order");
  return 0;
}
