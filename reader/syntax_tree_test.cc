// The syntax tree that the grammar's syntax build reads: the role of every
// token and the constructs with their spans, for texts that parse and for
// texts it stops in, with the tokens it expected there.
#include "reader/syntax_tree.h"

#include <gtest/gtest.h>

#include <string>

#include "reader/grammar.hh"
#include "reader/token_stream.h"

namespace {

const char* RoleName(SyntaxRole role) {
  static const char* const kNames[] = {
      "-",      "kw",    "machine", "context", "initial", "header", "version",
      "{",      "}",     "(",       "head",    ")",       ":",      "parent",
      "<",      "entry", ">",       "exit",    "{t",      "t}",     "event",
      "target", "stay",  "lone",    "{a",      "action",  "a}"};
  return kNames[static_cast<int>(role)];
}

const char* KindName(SyntaxKind kind) {
  static const char* const kNames[] = {
      "Header", "List",        "Definition", "Head",   "Entry",
      "Exit",   "Transitions", "Transition", "Actions"};
  return kNames[static_cast<int>(kind)];
}

// The roles of the tokens, then the nodes in their order with their token
// spans, "?" after one the parse stopped in.
std::string Shape(const TokenStream& stream) {
  std::string shape;
  for (const TextToken& token : stream.tokens)
    shape += std::string(RoleName(token.role)) + " ";
  shape += "|";
  for (const SyntaxNode& node : stream.nodes)
    shape += std::string(" ") + KindName(node.kind) +
             std::to_string(node.first) + "-" + std::to_string(node.last) +
             (node.complete ? "" : "?");
  return shape;
}

struct Case {
  const char* text;
  int status;
  const char* shape;
};

TEST(SyntaxTree, GivesEveryTokenItsRoleAndEachConstructItsSpan) {
  const Case kCases[] = {
      {"FSMName Door Context C Initial Closed Header D.h\nVersion 2.1\n{}", 0,
       "kw machine kw context kw initial kw header version { } | Header0-1 "
       "Header2-3 Header4-5 Header6-7 Header8-8 List9-10"},
      // Every form of head, entry and exit actions, both kinds of list.
      {"{ (Op) { Fault Broken Report }\n"
       "(Moving) : Op < On > Off { Halt Closed {} }\n"
       "Closed : Op { Open Opened { Unlock Light } }\n"
       "Broken * }",
       0,
       "{ ( head ) {t event target action t} ( head ) : parent < entry > exit "
       "{t event target {a a} t} head : parent {t event target {a action "
       "action "
       "a} t} head lone } | Head1-3 Transition5-7 Transitions4-8 "
       "Definition1-8 Head9-13 Entry14-15 Exit16-17 Actions21-22 "
       "Transition19-22 Transitions18-23 Definition9-23 Head24-26 "
       "Actions30-33 Transition28-33 Transitions27-34 Definition24-34 "
       "Head35-35 Transition36-36 Definition35-36 List0-37"},
      // A transition that stays, and a definition of one transition whose
      // single action is followed by the next head.
      {"{ Slow Ping * Beep Fast Go Fast x }", 0,
       "{ head event stay action head event target action } | Head1-1 "
       "Transition2-4 Definition1-4 Head5-5 Transition6-8 Definition5-8 "
       "List0-9"},
      // Stopped inside a transition's action list: what was read so far,
      // the constructs under way not complete.
      {"FSMName L { Dark { Switch Lit { Glow } } Lit { Switch Dark } }", 1,
       "kw machine { head {t event target {a action a} t} head - event target "
       "- "
       "| Header0-1 Head3-3 Actions7-9 Transition5-9 Transitions4-10 "
       "Definition3-10 Head11-11 Transition13-14? Definition11-14? List2-14?"},
      // A lone head is declared once the token after it is read, but the
      // syntax build tells an error before it reduces by default.
      {"{ Slow }", 1, "{ - - | List0-1?"},
      // Out of place in the header: no state list yet.
      {"FSMName {", 1, "- - |"},
      // A token after the state list.
      {"{ } x", 1, "{ } - | List0-1"},
      {"", 1, "|"},
  };
  for (const Case& c : kCases) {
    const TokenStream stream = ReadTokens(c.text);
    EXPECT_EQ(stream.status, c.status) << c.text;
    EXPECT_EQ(Shape(stream), c.shape) << c.text;
  }
}

TEST(SyntaxTree, KeepsTheCommentsAndTheExpectedTokensWhereItStops) {
  const TokenStream stream =
      ReadTokens("// top\n{ A /* a */ { e * {} }\n/* b */ B e } // not read\n");
  EXPECT_EQ(stream.status, 1);
  ASSERT_EQ(stream.comments.size(), 3u);
  EXPECT_TRUE(stream.comments[0].toLineEnd);
  EXPECT_EQ(stream.comments[0].begin, 0u);
  EXPECT_EQ(stream.comments[0].end, 6u);  // its newline left out
  EXPECT_FALSE(stream.comments[1].toLineEnd);
  // The end of input stands where a target must: a name or '*'.
  EXPECT_EQ(stream.expected, (std::vector<int>{NAME, '*'}));
  // Without the parse the scanner reads on to the end.
  EXPECT_EQ(ReadTokens("// top\n{ A e\n// end\n", false).comments.size(), 2u);
  // Without nodes the roles are still given.
  const TokenStream roles = ReadTokens("{ A e * x }", true, false);
  EXPECT_TRUE(roles.nodes.empty());
  EXPECT_EQ(Shape(roles), "{ head event stay action } |");
}

}  // namespace
