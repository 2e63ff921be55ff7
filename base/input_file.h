// The description a tool reads: a file named on its command line, or
// standard input.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

// How messages name the input: the file's name, or "<stdin>" for standard
// input (no file argument, a null path, or "-").
const char* InputName(const char* path);

// Opens the input for reading: standard input for a null path or "-",
// else the named file. A folder is refused as a file that cannot be read.
// Returns null after reporting "<program>: <file>: <error text>" on
// ErrorOut, errno then telling why.
FILE* OpenInput(const char* path, const char* program);

// Closes what OpenInput opened (never standard input).
void CloseInput(FILE* in);

// The whole text of the input at path (as OpenInput opens it): 0, or 2
// after reporting "<program>: <file>: <error text>" on ErrorOut when it
// cannot be opened or read.
int ReadInputText(const char* path, const char* program, std::string& text);

// The whole content of a stream; a read the system interrupts is made
// again. False when a read fails, errno then telling why.
bool ReadAll(FILE* in, std::string& text);

// A stream that reads text, which must outlive it, from its start: a text
// in memory read as a description is. Throws std::bad_alloc when the
// system refuses the stream.
FILE* OpenText(std::string_view text);
