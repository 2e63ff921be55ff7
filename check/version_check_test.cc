// The version line's checks, case by case: each expectation is what g++
// 12 and clang 14 did with the text in the generated string literal
// (tests/check/compile_judge.py holds the checker to them).
#include "check/version_check.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr size_t kNone = std::string_view::npos;

struct Case {
  const char* text;
  size_t at;  // where the trouble starts, or kNone
};

TEST(VersionCheck, TrigraphsAreThreeCharacters) {
  const Case cases[] = {
      {"1 ?\?= x", 2},  {"?\?/", 0},   {"??\?-", 1},    {"a?\?'", 1},
      {"?? ?=", kNone}, {"??", kNone}, {"?\??", kNone}, {"?\?x?\?y", kNone},
  };
  for (const Case& c : cases) EXPECT_EQ(FindTrigraph(c.text), c.at) << c.text;
}

TEST(VersionCheck, NonUtf8SequencesAndTheirLength) {
  struct Bytes {
    std::string text;
    size_t at;
    size_t length;
  };
  const Bytes cases[] = {
      {"caf\xC3\xA9 \xF4\x8F\xBF\xBF \xEF\xBF\xBE", kNone, 0},
      {"a\xFF", 1, 1},
      {"\xC3", 0, 1},
      {"\xC3(", 0, 1},
      {"\xC0\x80", 0, 2},      // overlong
      {"\xE0\x9F\xBF", 0, 3},  // overlong
      {"\xED\xA0\x80", 0, 3},  // surrogate
      {"\xED\x9F\xBF\xEE\x80\x80", kNone, 0},
      {"\xF4\x90\x80\x80", 0, 4},  // above U+10FFFF
      {"\xF0\x9F\x98", 0, 3},      // cut short
      {"\xE2\x82\xAC\x80", 3, 1},  // a lone continuation byte
  };
  for (const Bytes& c : cases) {
    size_t length = 0;
    EXPECT_EQ(FindNonUtf8(c.text, &length), c.at) << c.text;
    if (c.at != kNone) {
      EXPECT_EQ(length, c.length) << c.text;
    }
  }
}

TEST(VersionCheck, BidirectionalControlsLeftOpen) {
  const std::string lre = "\xE2\x80\xAA", pdf = "\xE2\x80\xAC",
                    rlo = "\xE2\x80\xAE", lri = "\xE2\x81\xA6",
                    pdi = "\xE2\x81\xA9", lrm = "\xE2\x80\x8E";
  struct Controls {
    std::string text;
    size_t at;
  };
  const Controls cases[] = {
      {rlo + pdf, kNone},
      {lri + lre + pdi, kNone},  // a PDI closes what its isolate holds
      {pdf + pdi + lrm, kNone},  // closers with nothing open
      {"x" + rlo, 1},
      {lri + pdf, 0},  // a PDF does not close an isolate
      {lre + pdi, 0},  // nor a PDI an embedding outside one
      {lre + lri + pdi, 0},
      {lri + lre + pdf, 0},
      {pdf + lre, 3},
      {"\xE2\x80\xAD", 0},  // LRO
      // Their neighbours in the code charts are no controls.
      {"\xE2\x80\xA9\xE2\x80\xAF\xE2\x81\xA5\xE2\x81\xAA", kNone},
  };
  for (const Controls& c : cases)
    EXPECT_EQ(FindUnclosedBidi(c.text), c.at) << c.text;
}

}  // namespace
