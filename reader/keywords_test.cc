// The table of the language's words against the scanner that reads them:
// every capitalisation of each keyword, every byte in and at the start of
// a name, and the longest name.
#include "reader/keywords.h"

#include <gtest/gtest.h>

#include <string>

#include "reader/grammar.hh"
#include "reader/token_stream.h"

namespace {

// Every spelling of word that differs from it only in the case of its
// letters.
std::vector<std::string> CaseVariants(const std::string& word) {
  // Bit i of mask lowercases letter i, so a word of n letters yields 2^n spellings: mask 0 keeps
  // it unchanged and the last mask lowercases it all; "HEADER" gives 64.
  std::vector<std::string> variants;
  for (unsigned mask = 0; mask < (1u << word.size()); ++mask) {
    std::string variant = word;
    for (size_t i = 0; i < word.size(); ++i)
      if (mask & (1u << i)) variant[i] = char(std::tolower(variant[i]));
    variants.push_back(variant);
  }
  return variants;
}

// Each spelling is scanned alone and must come back as the table's token exactly when KeywordOf
// finds it, and as a NAME otherwise; "fSMNAME", which the table lacks, must scan as a plain name.
TEST(KeywordTable, SpellsEveryKeywordTheScannerReads) {
  for (const char* word : {"FSMNAME", "CONTEXT", "INITIAL", "HEADER"})
    for (const std::string& variant : CaseVariants(word)) {
      const TokenStream stream = ReadTokens(variant + "\n", false);
      ASSERT_EQ(stream.tokens.size(), 1u) << variant;
      const KeywordSpelling* spelling = KeywordOf(variant);
      EXPECT_EQ(stream.tokens[0].code,
                spelling != nullptr ? KeywordToken(spelling->keyword) : NAME)
          << variant;
      EXPECT_EQ(IsKeywordToken(stream.tokens[0].code), spelling != nullptr);
    }
}

TEST(KeywordTable, SpellsEveryWordThatBeginsAVersionLine) {
  for (const std::string& variant : CaseVariants("VERSION"))
    for (const std::string& word : {variant, variant + "s.2"}) {
      const TokenStream stream = ReadTokens(word + " x\n", false);
      const KeywordSpelling* spelling = KeywordOf(word);
      ASSERT_FALSE(stream.tokens.empty()) << word;
      EXPECT_EQ(stream.tokens[0].code,
                spelling != nullptr ? KeywordToken(spelling->keyword) : NAME)
          << word;
      EXPECT_EQ(stream.tokens.size(), spelling != nullptr ? 1u : 2u) << word;
    }
  // A word shorter than every version spelling begins with none of them.
  EXPECT_EQ(KeywordOf("Versio"), nullptr);
}

TEST(KeywordTable, OnePreferredSpellingForEachKeyword) {
  for (Keyword keyword :
       {Keyword::kMachineName, Keyword::kContext, Keyword::kInitial,
        Keyword::kHeader, Keyword::kVersion}) {
    // Tools write and offer the preferred spelling, so each keyword needs exactly one.
    int preferred = 0;
    for (const KeywordSpelling& spelling : kKeywordSpellings)
      if (spelling.keyword == keyword && spelling.preferred) ++preferred;
    EXPECT_EQ(preferred, 1);
  }
}

TEST(KeywordTable, NameCharactersAreTheScannersOwn) {
  // Each byte is put after 'a', where the name must end after 2 characters only if the byte is a
  // name character and after 1 otherwise, and then before 'a', where a name may start only at a
  // letter.
  for (int byte = 0; byte < 256; ++byte) {
    const char c = char(byte);
    // Text-mode input drops carriage returns and ends at Ctrl-Z before
    // the scanner sees them.
    if (c == '\r' || c == '\x1a') continue;
    std::string inside = "a";
    inside += c;
    inside += " ";
    const TokenStream within = ReadTokens(inside, false);
    ASSERT_FALSE(within.tokens.empty()) << byte;
    EXPECT_EQ(within.tokens[0].end, IsNameCharacter(c) ? 2u : 1u) << byte;
    const std::string start = std::string(1, c) + "a ";
    const TokenStream first = ReadTokens(start, false);
    ASSERT_FALSE(first.tokens.empty()) << byte;
    // The offset is checked because a byte that cannot start a name may leave "a" to be read as a
    // name at offset 1.
    const bool nameAtStart =
        first.tokens[0].code == NAME && first.tokens[0].begin == 0;
    EXPECT_EQ(nameAtStart, IsNameStart(c)) << byte;
  }
}

TEST(KeywordTable, LongestNameIsTheScannersLimit) {
  // Exactly kLongestName characters read as one token with status 0, and one character more makes
  // the scanner end the run with the fatal status 2.
  const std::string longest(kLongestName, 'n');
  const TokenStream read = ReadTokens(longest + "\n", false);
  EXPECT_EQ(read.status, 0);
  ASSERT_EQ(read.tokens.size(), 1u);
  EXPECT_EQ(read.tokens[0].end, kLongestName);
  EXPECT_EQ(ReadTokens(longest + "n\n", false).status, 2);
}

}  // namespace
