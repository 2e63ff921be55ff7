#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <regex>

#include "lsp/document_index.h"
#include "lsp/test_text.h"

namespace {

// The TextMate grammar's patterns, flattened in the order it tries them:
// each a regular expression and the scope of each of its groups (0 the
// whole match).
struct Pattern {
  std::regex match;
  std::vector<std::string> scopes;
};

std::vector<Pattern> GrammarPatterns() {
  std::ifstream file(FSMGEN_TEXTMATE_GRAMMAR);
  const nlohmann::json grammar = nlohmann::json::parse(file);
  std::vector<Pattern> patterns;
  std::function<void(const nlohmann::json&)> add =
      [&](const nlohmann::json& p) {
        if (p.contains("include")) {
          const std::string name = p["include"].get<std::string>().substr(1);
          return add(grammar["repository"][name]);
        }
        if (p.contains("patterns")) {
          for (const nlohmann::json& inner : p["patterns"]) add(inner);
          return;
        }
        Pattern pattern{std::regex(p["match"].get<std::string>()), {}};
        pattern.scopes.push_back(p.value("name", ""));
        const nlohmann::json captures =
            p.value("captures", nlohmann::json::object());
        for (const auto& [group, capture] : captures.items()) {
          const size_t n = std::stoul(group);
          pattern.scopes.resize(std::max(pattern.scopes.size(), n + 1));
          pattern.scopes[n] = capture.value("name", "");
        }
        patterns.push_back(std::move(pattern));
      };
  for (const nlohmann::json& p : grammar["patterns"]) add(p);
  return patterns;
}

// The scope TextMate gives the byte at `at` of text: the match of the
// first pattern that matches earliest at or behind each place, taken
// from the start of the line.
std::string ScopeAt(const std::vector<Pattern>& patterns, std::string_view text,
                    TextPoint at) {
  size_t start = 0;
  for (int i = 0; i < at.line; ++i) start = text.find('\n', start) + 1;
  const std::string line(text.substr(start, text.find('\n', start) - start));
  size_t p = 0;
  while (p < line.size()) {
    const Pattern* best = nullptr;
    std::smatch bestMatch;
    for (const Pattern& pattern : patterns) {
      std::smatch m;
      if (!std::regex_search(line.cbegin() + p, line.cend(), m, pattern.match))
        continue;
      if (best == nullptr || m.position(0) < bestMatch.position(0)) {
        best = &pattern;
        bestMatch = m;
      }
    }
    if (best == nullptr) return "";
    const size_t begin = p + bestMatch.position(0);
    const size_t end = begin + std::max<size_t>(bestMatch.length(0), 1);
    if (static_cast<size_t>(at.byte) < begin) return "";
    if (static_cast<size_t>(at.byte) < end) {
      for (size_t g = best->scopes.size(); g-- > 1;)
        if (bestMatch[g].matched && !best->scopes[g].empty() &&
            static_cast<size_t>(at.byte) >= p + bestMatch.position(g) &&
            static_cast<size_t>(at.byte) <
                p + bestMatch.position(g) + bestMatch.length(g))
          return best->scopes[g];
      return best->scopes[0];
    }
    p = end;
  }
  return "";
}

// The semantic token types each family of the grammar's scopes may take.
bool Agrees(const std::string& scope, const std::string& type) {
  const std::pair<const char*, std::vector<std::string>> families[] = {
      {"comment.", {"comment"}},
      {"keyword.other.", {"keyword"}},
      {"keyword.operator.", {"operator"}},
      {"string.", {"string"}},
      {"variable.other.name",
       {"type", "function", "method", "class", "string"}},
  };
  for (const auto& [prefix, types] : families)
    if (scope.rfind(prefix, 0) == 0)
      return std::find(types.begin(), types.end(), type) != types.end();
  return false;
}

// Each semantic token of a text stands where the grammar gives a scope of
// its kind: the two tell the same tokens apart.
TEST(SemanticTokensTest, TypesAgreeWithTheTextMateGrammar) {
  const std::vector<Pattern> patterns = GrammarPatterns();
  ASSERT_GT(patterns.size(), 10u);
  const std::string text =
      std::string(kPump) + "// \xc3\xa9t\xc3\xa9 /* */ then\n";
  const auto index = IndexDocument(text);
  const std::vector<SemanticToken> tokens = SemanticTokens(*index);
  ASSERT_GT(tokens.size(), 40u);
  for (const SemanticToken& t : tokens) {
    const std::string& type = SemanticTokenTypes()[t.type];
    const std::string scope = ScopeAt(patterns, text, t.span.start);
    EXPECT_TRUE(Agrees(scope, type))
        << t.span << " " << type << " where the grammar has '" << scope << "'";
    // The token's last byte too: the two agree on where it ends.
    TextPoint last = t.span.end;
    --last.byte;
    EXPECT_EQ(ScopeAt(patterns, text, last), scope) << t.span;
  }
}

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
  // The grammar read on behind the refusal; it stops at a token out of
  // place, and what stands behind it the TextMate grammar shows.
  const char broken[] = "{\n  A : Missing { Go * {} }\n  B < e ) C > D\n}\n";
  const std::vector<SemanticToken> after =
      SemanticTokens(*IndexDocument(broken));
  EXPECT_EQ(TokenOver(after, WordSpan(broken, "*", 0)).type, "operator");
  EXPECT_EQ(TokenOver(after, WordSpan(broken, "<", 0)).type, "operator");
  EXPECT_EQ(TokenOver(after, WordSpan(broken, ">", 0)).type, "none");
}

}  // namespace
