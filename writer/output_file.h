// An output file written through a large buffer, remembering the first
// write error so that it can be reported when the file is closed.
#pragma once

#include <cstdio>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

struct OutputFile {
  FILE* file = nullptr;
  std::string name;
  int error = 0;  // errno of the first failed write, 0 while all went well
  // The text goes in here first and on to the file a whole buffer at a
  // time: the pieces of the templates are a few bytes each, too small to be
  // worth a call into stdio apiece.
  std::unique_ptr<char[]> buffer;
  size_t used = 0;
};

// Creates or empties the file name; on failure reports
// "<name>: <error text>" on ErrorOut and ends the run with status 1.
void OpenOutput(OutputFile& out, const std::string& name);

// Closes out if it is open; returns false after reporting its first write,
// flush or close error on ErrorOut.
bool CloseOutput(OutputFile& out);

// Writes the template, each "%s" replaced by the next of values, verbatim.
void Emit(OutputFile& out, std::string_view templ,
          std::initializer_list<std::string_view> values = {});
