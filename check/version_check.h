// What the compilers make of the version line, which the generated
// implementation holds in the string literal of _versID.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "check/finding.h"

// Appends the findings of the version text that reaches the generated
// code, whose version line is at `at`: errors for what g++ or clang++
// refuse in the literal under -Wall -Werror in C++98 or C++20, a warning
// when cutAtNul says a NUL ended the text before the line did.
void CheckVersionText(std::string_view text, SourcePos at, bool cutAtNul,
                      std::vector<Finding>& findings);

// The parts of that check, each the first place of its trouble in text,
// or npos: a trigraph (three characters), a byte sequence that is no UTF-8
// character (length in *length), a bidirectional control character that
// the rest of the text leaves open.
size_t FindTrigraph(std::string_view text);
size_t FindNonUtf8(std::string_view text, size_t* length);
size_t FindUnclosedBidi(std::string_view text);
