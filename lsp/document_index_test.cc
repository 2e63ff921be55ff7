#include "lsp/document_index.h"

#include <gtest/gtest.h>

#include <sstream>

#include "check/description_check.h"
#include "lsp/reading.h"
#include "lsp/test_text.h"

namespace {

TokenRole RoleAt(const DocumentIndex& index, TextPoint at) {
  const int token = index.TokenAt(at);
  return token < 0 ? TokenRole::kNone : index.tokens[token].role;
}

TEST(DocumentIndexTest, RolesOfTheTokens) {
  const auto index = IndexDocument(kPump);
  ASSERT_EQ(index->status, 0) << index->refusal;
  struct Case {
    const char* word;
    int nth;
    TokenRole role;
  };
  const Case cases[] = {
      {"FSMName", 0, TokenRole::kKeyword},
      {"Pump", 0, TokenRole::kMachineName},
      {"PumpControl", 0, TokenRole::kContextName},
      {"Idle", 0, TokenRole::kInitialName},
      {"Version", 0, TokenRole::kVersion},
      {"comment", 0, TokenRole::kVersion},  // the line is one token
      {"Powered", 0, TokenRole::kHead},
      {"powerDown", 0, TokenRole::kExitAction},
      {"PowerFail", 0, TokenRole::kEvent},
      {"Off", 0, TokenRole::kTarget},
      {"Powered", 1, TokenRole::kSuperstateRef},
      {"resetTimer", 0, TokenRole::kEntryAction},
      {"*", 0, TokenRole::kStay},
      {"startMotor", 0, TokenRole::kAction},
      {"Idle", 4, TokenRole::kHead},  // the second definition
      {"resetTimer", 1, TokenRole::kAction},
      {"pump", 0, TokenRole::kNone},  // a comment
  };
  for (const Case& c : cases)
    EXPECT_EQ(RoleAt(*index, InWord(kPump, c.word, c.nth)), c.role)
        << c.word << " " << c.nth;
  const StateEntry* idle =
      index->StateOf(index->FindSymbol(SymbolKind::kState, "Idle"));
  ASSERT_NE(idle, nullptr);
  EXPECT_EQ(idle->heads.size(), 2u);
  EXPECT_EQ(idle->transitions.size(), 3u);
  EXPECT_EQ(index->states[idle->parent].superstate, true);
  // A place before the text is its start, one past its last line its end.
  EXPECT_EQ(index->OffsetOf({-1, 0}), 0u);
  EXPECT_EQ(index->OffsetOf({9999, 0}), std::string_view(kPump).size());
}

TEST(DocumentIndexTest, BrokenTextsGiveWhatCouldBeRead) {
  struct Case {
    const char* text;
    int status;
    const char* word;  // a name and the role it has all the same
    TokenRole role;
  };
  const Case cases[] = {
      // A later definition's exit action replaces the earlier one in the
      // model; in the text it is an exit action still.
      {"{ A > early {} A > late {} }", 0, "early", TokenRole::kExitAction},
      {"{ A < early {} A < late {} }", 0, "early", TokenRole::kEntryAction},
      // A parse error: the model knows what came before it.
      {"FSMName M { A { Go } }", 1, "M", TokenRole::kMachineName},
      {"FSMName M { A { Go } }", 1, "A", TokenRole::kHead},
      {"{ A { Go A {} } } B", 1, "Go", TokenRole::kEvent},
      {"{ A { Go A {} } }\nFSMName M", 1, "FSMName", TokenRole::kNone},
      {"", 1, nullptr, TokenRole::kNone},
      {"\x1a{ A }", 1, nullptr, TokenRole::kNone},
  };
  for (const Case& c : cases) {
    const auto index = IndexDocument(c.text);
    EXPECT_EQ(index->status, c.status) << c.text;
    if (c.word != nullptr) {
      EXPECT_EQ(RoleAt(*index, InWord(c.text, c.word)), c.role) << c.text;
    }
  }
  // A name too long for the scanner ends the read.
  const std::string longName = "{ A { Go " + std::string(300, 'x') + " {} } }";
  const auto index = IndexDocument(longName);
  EXPECT_EQ(index->status, 2);
  EXPECT_EQ(RoleAt(*index, InWord(longName, "A")), TokenRole::kHead);
}

}  // namespace

namespace {

// Whether span lies in text, on whole lines of it.
bool InText(std::string_view text, const TextSpan& span) {
  const TextPoint end = PointAt(text, text.size());
  auto le = [](TextPoint a, TextPoint b) {
    return a.line != b.line ? a.line < b.line : a.byte <= b.byte;
  };
  return le({0, 0}, span.start) && le(span.start, span.end) &&
         le(span.end, end);
}

// Every query at every byte of every prefix of the pump machine: broken
// texts of every kind, each answered with places inside the text.
TEST(DocumentIndexTest, EveryPrefixOfATextIsServed) {
  const std::string_view pump = kPump;
  for (size_t length = 0; length <= pump.size(); ++length) {
    const std::string_view text = pump.substr(0, length);
    const auto index = IndexDocument(text);
    for (const SemanticToken& t : SemanticTokens(*index))
      ASSERT_TRUE(InText(text, t.span)) << length;
    Outline(*index);
    FoldingRanges(*index);
    for (size_t at = 0; at <= length; at += 3) {
      const TextPoint point = PointAt(text, at);
      for (const TextSpan& span : References(*index, point, true))
        ASSERT_TRUE(InText(text, span)) << length << " " << at;
      const std::vector<TextSpan> definitions = Definition(*index, point);
      ASSERT_LE(definitions.size(), 2u);
      EXPECT_EQ(Highlights(*index, point).size(),
                References(*index, point, true).size());
      std::string markdown;
      TextSpan span;
      if (Hover(*index, point, markdown, span)) {
        ASSERT_TRUE(InText(text, span)) << length << " " << at;
      }
      Completions(*index, point);
      std::string refusal;
      PrepareRename(*index, point, span, refusal);
    }
  }
}

// What an index holds, written out to be compared.
std::string Written(const DocumentIndex& index) {
  std::ostringstream out;
  out << index.status << index.refusal << " unread " << index.unread << " "
      << index.machineName << " " << index.initialState << "\n";
  for (const IndexToken& t : index.tokens)
    out << t.begin << "-" << t.end << ":" << t.code << "/"
        << static_cast<int>(t.role) << "/" << t.symbol << " ";
  for (const Symbol& symbol : index.symbols) {
    out << "\n"
        << symbol.name << static_cast<int>(symbol.kind) << "@" << symbol.state
        << ":";
    for (int token : symbol.tokens) out << " " << token;
  }
  for (const StateEntry& state : index.states) {
    out << "\nstate " << state.symbol << " in " << state.parent << ":";
    for (int t : state.transitions) out << " " << t;
    out << " takes";
    for (int t : state.takes) out << " " << t;
  }
  for (const TransitionEntry& t : index.transitions) {
    out << "\n" << t.event << ">" << t.target << " " << t.lastToken;
    for (const StepEntry& step : t.steps)
      out << " " << index.NameOf(step.name) << "/" << index.NameOf(step.whose);
  }
  return out.str();
}

// The index made from the model the checker's run left is the index made
// by a run of its own, for every text fsmgen accepts; that of a text it
// refuses is not kept.
TEST(DocumentIndexTest, TheCheckersModelGivesTheSameIndex) {
  const std::string pump = kPump;
  std::string crlf;
  for (char c : pump)
    crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  struct Case {
    std::string text;
    bool kept;
  };
  const Case cases[] = {
      {pump, true},
      {crlf, true},
      {pump + "\x1a trailing bytes", true},
      {"{ A E B {} B F A { x y } (S) < in > out T A {} C : S G * {} A H C {} }",
       true},
      {"{ A Go }", false},
  };
  for (const Case& c : cases) {
    std::lock_guard<std::recursive_mutex> reader(ReaderLock());
    bool kept = !c.kept;
    CheckDescription(c.text, &kept);
    ASSERT_EQ(kept, c.kept) << c.text;
    if (!kept) continue;
    const std::string fromCheck =
        Written(*IndexReadModel(std::make_shared<const std::string>(c.text)));
    EXPECT_EQ(fromCheck, Written(*IndexDocument(c.text))) << c.text;
  }
}

}  // namespace
