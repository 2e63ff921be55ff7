#include "lsp/header_definitions.h"

#include <cctype>
#include <vector>

#include "lsp/file_uris.h"
#include "lsp/protocol_values.h"

namespace {

// Larger files are not read: no header of a context class is that large.
constexpr off_t kLargestHeader = off_t(8) << 20;

bool IsIdentifierByte(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// The offset of the first whole word `name` in text that `follows` comes
// right after (blanks between them skipped); npos when there is none.
size_t FindDeclaration(const std::string& text, const std::string& name,
                       const std::string& follows) {
  for (size_t at = text.find(name); at != std::string::npos;
       at = text.find(name, at + 1)) {
    const size_t end = at + name.size();
    if ((at > 0 && IsIdentifierByte(text[at - 1])) ||
        (end < text.size() && IsIdentifierByte(text[end])))
      continue;
    size_t next = end;
    while (next < text.size() && (text[next] == ' ' || text[next] == '\t'))
      ++next;
    if (text.compare(next, follows.size(), follows) == 0) return at;
  }
  return std::string::npos;
}

}  // namespace

Json HeaderDefinitions(const DocumentIndex& index, TextPoint at,
                       const std::string& uri, Encoding encoding) {
  Json locations = Json::array();
  int token = -1;
  const int symbol = index.SymbolAt(at, &token);
  const std::string folder = FolderOf(uri);
  if (symbol < 0 || folder.empty()) return locations;
  const Symbol& named = index.symbols[symbol];
  // Where to look, and what follows the name where it is declared: an
  // action is a member function of the context class; the machine class
  // has a function of no parameters for each event.
  std::vector<std::string> files;
  std::string follows = "(";
  if (named.kind == SymbolKind::kAction) {
    for (const HeaderEntry& header : index.headers)
      if (header.role == TokenRole::kHeaderName && header.nameToken >= 0)
        files.emplace_back(index.TokenText(header.nameToken));
  } else if (named.kind == SymbolKind::kEvent &&
             !index.generatedHeader.empty()) {
    files.push_back(index.generatedHeader);
    follows = "()";
  }
  for (const std::string& file : files) {
    std::string text;
    if (!ReadSmallFile(folder + file, kLargestHeader, text)) continue;
    const size_t found = FindDeclaration(text, named.name, follows);
    if (found == std::string::npos) continue;
    const LineIndex lines(text);
    locations.push_back(
        {{"uri", FileUri(folder + file)},
         {"range",
          RangeJson(lines, found, found + named.name.size(), encoding)}});
  }
  return locations;
}
