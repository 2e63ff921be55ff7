// Reading standard input for the scanner, in text mode.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

// Fills buf with up to max_size characters of in and returns how many it
// took; 0 means the end of input. Every carriage return is dropped and a
// Ctrl-Z byte ends the input. A terminal is read one line at a time; any
// other stream in full blocks that come up short only at the end of input.
// A failed read ends the run through ScannerFatal.
size_t ReadInput(FILE* in, char* buf, size_t max_size, bool terminal);

// Forgets that a Ctrl-Z was seen, for a new run.
void ResetTextInput();

// The text as the scanner reads it: carriage returns dropped, cut at the
// first Ctrl-Z. The columns of the checker's findings count its characters.
std::string ScannedText(std::string_view input);
// Whether input is its own ScannedText.
bool IsScannedText(std::string_view input);
