/*
 * Matches words against the keyword table and maps each keyword to the grammar's token; only the
 * four keywords a name cannot be count as keyword tokens, and every version spelling gives the one
 * VERSION token.
 */
#include "reader/keywords.h"

#include "reader/grammar.hh"

const KeywordSpelling* KeywordOf(std::string_view word) {
  for (const KeywordSpelling& spelling : kKeywordSpellings) {
    const bool begins = word.substr(0, spelling.text.size()) == spelling.text;
    // A version spelling need only begin the word, so "Versions.2" matches "Version"; every other
    // spelling must be the whole word.
    if (spelling.keyword == Keyword::kVersion ? begins : word == spelling.text)
      return &spelling;
  }
  return nullptr;
}

int KeywordToken(Keyword keyword) {
  switch (keyword) {
    case Keyword::kMachineName:
      return FSMNAME;
    case Keyword::kContext:
      return CONTEXT;
    case Keyword::kInitial:
      return INITIAL;
    case Keyword::kHeader:
      return HEADER;
    case Keyword::kVersion:
      break;
  }
  return VERSION;
}

bool IsKeywordToken(int code) {
  return code == FSMNAME || code == CONTEXT || code == INITIAL ||
         code == HEADER;
}
