// What the language features' tests share: places in a fixture found by
// the words that stand there, and spans compared as values.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <string_view>

#include "lsp/language.h"

inline bool operator==(TextPoint a, TextPoint b) {
  return a.line == b.line && a.byte == b.byte;
}
inline bool operator==(const TextSpan& a, const TextSpan& b) {
  return a.start == b.start && a.end == b.end;
}
inline std::ostream& operator<<(std::ostream& out, const TextSpan& s) {
  return out << s.start.line << ":" << s.start.byte << "-" << s.end.line << ":"
             << s.end.byte;
}

// The point of byte offset in text.
inline TextPoint PointAt(std::string_view text, size_t offset) {
  TextPoint point;
  for (size_t i = 0; i < offset; ++i) {
    if (text[i] == '\n') {
      ++point.line;
      point.byte = 0;
    } else {
      ++point.byte;
    }
  }
  return point;
}

inline bool IsWordByte(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_';
}

// The offset of the nth (from 0) occurrence of word in text as a whole
// word; the test fails when there is none.
inline size_t WordOffset(std::string_view text, std::string_view word,
                         int nth) {
  for (size_t at = text.find(word); at != std::string_view::npos;
       at = text.find(word, at + 1)) {
    const size_t end = at + word.size();
    const bool whole = (at == 0 || !IsWordByte(text[at - 1])) &&
                       (end == text.size() || !IsWordByte(text[end]) ||
                        !IsWordByte(word.back()));
    if (whole && nth-- == 0) return at;
  }
  ADD_FAILURE() << "no occurrence of " << word;
  return 0;
}

// The span of that occurrence, and a point inside it.
inline TextSpan WordSpan(std::string_view text, std::string_view word,
                         int nth = 0) {
  const size_t at = WordOffset(text, word, nth);
  return {PointAt(text, at), PointAt(text, at + word.size())};
}
inline TextPoint InWord(std::string_view text, std::string_view word,
                        int nth = 0) {
  return PointAt(text, WordOffset(text, word, nth) + (word.size() > 1 ? 1 : 0));
}

// The pump machine that most tests read: a superstate with a transition
// its states inherit, entry and exit actions, stays, and a state defined
// twice.
constexpr char kPump[] =
    "FSMName Pump\n"
    "Context PumpControl\n"
    "Initial Idle\n"
    "Version 1.2 // not a comment\n"
    "{\n"
    "  (Powered) > powerDown\n"
    "  {\n"
    "    PowerFail Off {}\n"
    "  }\n"
    "  Idle : Powered < resetTimer\n"
    "  {\n"
    "    Start Running { openValve startMotor }\n"
    "    Tick * {}\n"
    "  }\n"
    "  Running : Powered > stopMotor\n"
    "  {\n"
    "    Stop Idle closeValve\n"
    "    Tick * countRun\n"
    "  }\n"
    "  // the pump off\n"
    "  Off { PowerOn Idle {} }\n"
    "  Idle { Reset Idle resetTimer }\n"
    "}\n";
