// A unified diff of two texts, line by line, as the patch tools read it.
#pragma once

#include <string>
#include <string_view>

// The hunks that turn before into after, with three lines of context and
// the header "--- <name>" / "+++ <name>" (the same name twice: a file and
// its formatted text); empty when the texts are equal. A last line without
// its newline is marked "\ No newline at end of file".
std::string UnifiedDiff(std::string_view name, std::string_view before,
                        std::string_view after);
