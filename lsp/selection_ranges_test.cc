#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "lsp/document_index.h"
#include "lsp/test_text.h"

namespace {

// The span of the first occurrence of text in the pump.
TextSpan Around(std::string_view text) {
  const std::string_view pump = kPump;
  const size_t at = pump.find(text);
  return {PointAt(pump, at), PointAt(pump, at + text.size())};
}

TEST(SelectionRangesTest, FromTheTokenOutToTheWholeText) {
  const auto index = IndexDocument(kPump);
  const std::string_view pump = kPump;
  const TextSpan whole = {{0, 0}, PointAt(pump, pump.size())};
  // The state list, from its '{' to its '}' before the last newline.
  const TextSpan list = {Around("{\n  (Powered)").start,
                         PointAt(pump, pump.size() - 1)};
  // An action of a transition: it, the transition, the definition, the
  // list, the text.
  EXPECT_EQ(SelectionSpans(*index, InWord(kPump, "countRun")),
            (std::vector<TextSpan>{
                WordSpan(kPump, "countRun"), Around("Tick * countRun"),
                Around("Running : Powered > stopMotor\n  {\n    Stop Idle "
                       "closeValve\n    Tick * countRun\n  }"),
                list, whole}));
  // A head: no transition.
  EXPECT_EQ(
      SelectionSpans(*index, InWord(kPump, "Off", 1)),
      (std::vector<TextSpan>{WordSpan(kPump, "Off", 1),
                             Around("Off { PowerOn Idle {} }"), list, whole}));
  // A header's name, and a comment (no token): the text only.
  EXPECT_EQ(SelectionSpans(*index, InWord(kPump, "Pump")),
            (std::vector<TextSpan>{WordSpan(kPump, "Pump"), whole}));
  EXPECT_EQ(SelectionSpans(*index, InWord(kPump, "pump")),
            (std::vector<TextSpan>{whole}));
}

}  // namespace
