/*
 * Checks definition, references and highlights against the spans of words in sample descriptions,
 * including text that fsmgen refuses partway and lines whose bytes and characters differ in
 * number. Each case names a word and which of its occurrences, counted from zero, the cursor
 * stands in, and expects the spans of other occurrences.
 */
#include <gtest/gtest.h>

#include "lsp/document_index.h"
#include "lsp/test_text.h"

namespace {

struct Place {
  const char* word;
  int nth;
};

std::vector<TextSpan> Spans(std::string_view text,
                            std::initializer_list<Place> places) {
  std::vector<TextSpan> spans;
  for (const Place& p : places) spans.push_back(WordSpan(text, p.word, p.nth));
  return spans;
}

TEST(NavigationTest, DefinitionGoesToEveryHead) {
  const auto index = IndexDocument(kPump);
  struct Case {
    Place at;
    std::vector<TextSpan> heads;
  };
  const std::vector<TextSpan> idleHeads =
      Spans(kPump, {{"Idle", 1}, {"Idle", 4}});
  // Idle has two heads, its second and fifth occurrences, and every use of it goes to both; Off is
  // named before its definition.
  const Case cases[] = {
      {{"Idle", 0}, idleHeads},                          // Initial
      {{"Idle", 2}, idleHeads},                          // a target
      {{"Idle", 4}, idleHeads},                          // a head of its own
      {{"Powered", 1}, Spans(kPump, {{"Powered", 0}})},  // after ':'
      {{"Off", 0}, Spans(kPump, {{"Off", 1}})},
      {{"Start", 0}, {}},  // an event has no definition
      {{"Pump", 0}, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Definition(*index, InWord(kPump, c.at.word, c.at.nth)), c.heads)
        << c.at.word << " " << c.at.nth;
}

TEST(NavigationTest, ReferencesOfStatesEventsAndActions) {
  const auto index = IndexDocument(kPump);
  struct Case {
    Place at;
    bool withDeclaration;
    std::vector<TextSpan> spans;
  };
  // With the declaration left out, Idle's heads, occurrences 1 and 4, drop from the six.
  const Case cases[] = {
      {{"Idle", 3},
       true,
       Spans(kPump, {{"Idle", 0},
                     {"Idle", 1},
                     {"Idle", 2},
                     {"Idle", 3},
                     {"Idle", 4},
                     {"Idle", 5}})},
      {{"Idle", 1},
       false,
       Spans(kPump, {{"Idle", 0}, {"Idle", 2}, {"Idle", 3}, {"Idle", 5}})},
      {{"Tick", 1}, true, Spans(kPump, {{"Tick", 0}, {"Tick", 1}})},
      // An entry action and a transition's action are one action.
      {{"resetTimer", 1},
       false,
       Spans(kPump, {{"resetTimer", 0}, {"resetTimer", 1}})},
      {{"stopMotor", 0}, true, Spans(kPump, {{"stopMotor", 0}})},
      {{"Context", 0}, true, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(References(*index, InWord(kPump, c.at.word, c.at.nth),
                         c.withDeclaration),
              c.spans)
        << c.at.word << " " << c.at.nth;
}

TEST(NavigationTest, HighlightsMarkTheHeadsAsWrites) {
  const auto index = IndexDocument(kPump);
  const std::vector<Highlight> highlights =
      Highlights(*index, InWord(kPump, "Running", 1));
  // Running occurs twice, first as Start's target and then as its head.
  ASSERT_EQ(highlights.size(), 2u);
  EXPECT_EQ(highlights[0].span, WordSpan(kPump, "Running", 0));
  EXPECT_FALSE(highlights[0].write);  // the target of Start
  EXPECT_EQ(highlights[1].span, WordSpan(kPump, "Running", 1));
  EXPECT_TRUE(highlights[1].write);
}

TEST(NavigationTest, RefusedTextKeepsWhatWasReadBeforeTheRefusal) {
  // fsmgen refuses C's superstate: nothing after it is read.
  const char text[] =
      "Initial A\n"
      "{\n"
      "  A { Go B {} }\n"
      "  C : Missing {}\n"
      "  B { Back A {} }\n"
      "  A { Again A {} }\n"
      "}\n";
  const auto index = IndexDocument(text);
  EXPECT_EQ(index->status, 1);
  EXPECT_NE(index->refusal.find("Missing"), std::string::npos);
  // Only the first two A's come before the refusal, so later uses of A are no references, and B,
  // read only as a target, has no head.
  EXPECT_EQ(References(*index, InWord(text, "A", 1), true),
            Spans(text, {{"A", 0}, {"A", 1}}));
  EXPECT_EQ(Definition(*index, InWord(text, "A", 0)), Spans(text, {{"A", 1}}));
  // B is named as a target but its head was never read.
  EXPECT_EQ(Definition(*index, InWord(text, "B", 0)), std::vector<TextSpan>{});
  EXPECT_EQ(References(*index, InWord(text, "Go", 0), true),
            Spans(text, {{"Go", 0}}));
}

TEST(NavigationTest, BytesNotCharactersCountInALine) {
  // Two-byte letters in comments before the names, and line ends of
  // carriage return and newline, with one stray carriage return.
  const char text[] =
      "// Zust\xc3\xa4nde \xe2\x80\x94 na\xc3\xafve\r\n"
      "{\r\n"
      "  A /* \xc3\x84\xc3\x96 */ { Go\r A {} } // gr\xc3\xb6\xc3\x9f"
      "er\r\n"
      "}\r\n";
  const auto index = IndexDocument(text);
  ASSERT_EQ(index->status, 0) << index->refusal;
  const TextSpan go{{2, 17}, {2, 19}};
  EXPECT_EQ(References(*index, {2, 18}, true), std::vector<TextSpan>{go});
  const TextSpan target{{2, 21}, {2, 22}};
  // From the head A, without the declaration, only the target A is left.
  EXPECT_EQ(References(*index, {2, 2}, false), std::vector<TextSpan>{target});
  EXPECT_EQ(Definition(*index, target.start),
            (std::vector<TextSpan>{{{2, 2}, {2, 3}}}));
}

}  // namespace
