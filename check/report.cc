#include "check/report.h"

#include <cstdint>

#include "base/utf8.h"

namespace {

constexpr size_t kMaxShown = 32;

void PrintLine(FILE* out, std::string_view file, SourcePos pos,
               const char* kind, const std::string& text) {
  std::fprintf(out, "%.*s:%d:%d: %s: %s\n", static_cast<int>(file.size()),
               file.data(), pos.line, pos.column, kind, text.c_str());
}

// Text between double quotes, its quotes and backslashes escaped.
std::string Quoted(std::string_view text) {
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

// fix-it:"file":{line:column-line:column}:"text", the form the compilers
// print with -fdiagnostics-parseable-fixits; the end column is the one
// after the bytes replaced.
void PrintFixIt(FILE* out, std::string_view file, const FixIt& fix) {
  std::fprintf(out, "fix-it:%s:{%d:%d-%d:%d}:%s\n", Quoted(file).c_str(),
               fix.pos.line, fix.pos.column, fix.pos.line,
               fix.pos.column + fix.length, Quoted(fix.text).c_str());
}

}  // namespace

int PrintFindings(FILE* out, std::string_view file,
                  const std::vector<Finding>& findings, bool werror) {
  for (const Finding& finding : findings) {
    PrintLine(out, file, finding.pos, SeverityWord(finding, werror),
              finding.text);
    for (const FindingNote& note : finding.notes)
      PrintLine(out, file, note.pos, "note", note.text);
    for (const FixIt& fix : finding.fixIts) PrintFixIt(out, file, fix);
  }
  return ErrorCount(findings, werror);
}

namespace {

// Whether a character of several bytes can stand for itself in a message:
// no control character (C1, the line and paragraph separators, the
// bidirectional controls, the byte order mark), which a terminal or an
// editor would act on instead of showing.
bool ShownAsItself(uint32_t point) {
  return point >= 0xA0 && point != 0x2028 && point != 0x2029 &&
         !(point >= 0x200E && point <= 0x200F) &&
         !(point >= 0x202A && point <= 0x202E) &&
         !(point >= 0x2066 && point <= 0x2069) && point != 0xFEFF;
}

}  // namespace

std::string ShownBytes(std::string_view bytes) {
  std::string shown;
  for (size_t i = 0; i < bytes.size() && i < kMaxShown;) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    uint32_t point = 0;
    const size_t length = c >= 0x80 ? DecodeUtf8(bytes, i, point) : 0;
    if (length != 0 && ShownAsItself(point)) {
      shown.append(bytes.substr(i, length));
      i += length;
      continue;
    }
    if (c >= 0x20 && c < 0x7f && c != '\\' && c != '\'') {
      shown += static_cast<char>(c);
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
      shown += escaped;
    }
    ++i;
  }
  if (bytes.size() > kMaxShown) shown += "...";
  return shown;
}
