#include <gtest/gtest.h>

#include "lsp/document_index.h"
#include "lsp/test_text.h"

namespace {

struct Shown {
  std::string type;
  bool declaration;
};

// The type and declaration modifier of the token that spans exactly span.
Shown TokenOver(const std::vector<SemanticToken>& tokens, TextSpan span) {
  for (const SemanticToken& t : tokens)
    if (t.span == span)
      return {SemanticTokenTypes()[t.type], (t.modifiers & 1) != 0};
  return {"none", false};
}

TEST(SemanticTokensTest, TypesFollowTheModel) {
  const auto index = IndexDocument(kPump);
  const std::vector<SemanticToken> tokens = SemanticTokens(*index);
  ASSERT_EQ(SemanticTokenModifiers()[0], "declaration");
  struct Case {
    const char* word;
    int nth;
    const char* type;
    bool declaration;
  };
  const Case cases[] = {
      {"FSMName", 0, "keyword", false},    {"Pump", 0, "class", false},
      {"PumpControl", 0, "class", false},  {"Idle", 0, "type", false},
      {"Idle", 1, "type", true},           {"Idle", 4, "type", true},
      {"Idle", 2, "type", false},          {"Powered", 1, "type", false},
      {"PowerFail", 0, "function", false}, {"powerDown", 0, "method", false},
      {"resetTimer", 0, "method", false},  {"startMotor", 0, "method", false},
      {"Version", 0, "keyword", false},    {"*", 0, "operator", false},
      {"<", 0, "operator", false},         {"{", 0, "none", false},
  };
  for (const Case& c : cases) {
    const Shown shown = TokenOver(tokens, WordSpan(kPump, c.word, c.nth));
    EXPECT_EQ(shown.type, c.type) << c.word << " " << c.nth;
    EXPECT_EQ(shown.declaration, c.declaration) << c.word << " " << c.nth;
  }
  // The rest of the version line is its string, its "//" no comment.
  const TextSpan version = WordSpan(kPump, "Version", 0);
  EXPECT_EQ(TokenOver(tokens, {version.end, {3, 28}}).type, "string");
  EXPECT_EQ(TokenOver(tokens, {{19, 2}, {19, 17}}).type, "comment");
  // In text order, one line each.
  for (size_t i = 1; i < tokens.size(); ++i) {
    const TextPoint a = tokens[i - 1].span.start, b = tokens[i].span.start;
    EXPECT_TRUE(a.line < b.line || (a.line == b.line && a.byte < b.byte));
    EXPECT_EQ(tokens[i].span.start.line, tokens[i].span.end.line);
  }
}

TEST(SemanticTokensTest, BehindARefusalOnlyWhatTheScannerKnows) {
  const char text[] =
      "{\n  A : Missing {}\n  B { Go B {} } // \xc3\xa9t\xc3\xa9\n}\n";
  const auto index = IndexDocument(text);
  ASSERT_EQ(index->status, 1);
  const std::vector<SemanticToken> tokens = SemanticTokens(*index);
  EXPECT_EQ(TokenOver(tokens, WordSpan(text, "Go", 0)).type, "none");
  EXPECT_EQ(TokenOver(tokens, {{2, 16}, {2, 24}}).type, "comment");
}

}  // namespace
