// The product of a tool whose standard output carries it (a diagram, a
// page), written in one piece.
#pragma once

#include <string_view>

// Writes text on standard output and flushes it. Returns 0, or 1 after
// reporting "<tool>: standard output: <error text>" on ErrorOut.
int WriteProduct(std::string_view text, const char* tool);

// For a product written on standard output piece by piece, errno cleared
// before the first piece: flushes standard output and returns what
// WriteProduct returns for the whole text.
int FinishProduct(const char* tool);
