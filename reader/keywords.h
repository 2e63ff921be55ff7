// The words of the description language as the scanner reads them: every
// spelling of a keyword, the characters a name is made of and the longest
// name. The scanner's rules spell the same; reader/keywords_test.cc holds
// the two together, so that every program asks this table, never a copy.
#pragma once

#include <cstddef>
#include <string_view>

// What a keyword begins.
enum class Keyword { kMachineName, kContext, kInitial, kHeader, kVersion };

struct KeywordSpelling {
  std::string_view text;
  Keyword keyword;
  bool preferred;  // the spelling a tool writes and offers
};

// Every spelling the scanner reads as a keyword. The kVersion spellings
// begin a version line: a word that begins with one takes the rest of its
// line.
inline constexpr KeywordSpelling kKeywordSpellings[] = {
    {"FSMNAME", Keyword::kMachineName, false},
    {"fsmname", Keyword::kMachineName, false},
    {"FSMName", Keyword::kMachineName, true},
    {"FsmName", Keyword::kMachineName, false},
    {"CONTEXT", Keyword::kContext, false},
    {"context", Keyword::kContext, false},
    {"Context", Keyword::kContext, true},
    {"INITIAL", Keyword::kInitial, false},
    {"Initial", Keyword::kInitial, true},
    {"initial", Keyword::kInitial, false},
    {"HEADER", Keyword::kHeader, false},
    {"Header", Keyword::kHeader, true},
    {"header", Keyword::kHeader, false},
    {"Version", Keyword::kVersion, true},
    {"version", Keyword::kVersion, false},
    {"VERSION", Keyword::kVersion, false},
};

// A name holds at most this many characters (the scanner refuses a
// longer one).
constexpr size_t kLongestName = 254;

// A name begins with an ASCII letter and goes on with letters, digits,
// '.' and '_'.
constexpr bool IsNameStart(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
constexpr bool IsNameCharacter(char c) {
  return IsNameStart(c) || (c >= '0' && c <= '9') || c == '.' || c == '_';
}

// The spelling that word is, whole (a version spelling: that it begins
// with), or null when it is no keyword.
const KeywordSpelling* KeywordOf(std::string_view word);

// The grammar's token of a keyword, and whether a token is one of the
// four keywords that a name cannot be (a version line is a token apart).
int KeywordToken(Keyword keyword);
bool IsKeywordToken(int code);
