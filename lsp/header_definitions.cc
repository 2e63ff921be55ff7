#include "lsp/header_definitions.h"

#include <sys/stat.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "lsp/protocol_values.h"

namespace {

// Larger files are not read: no header of a context class is that large.
constexpr off_t kLargestHeader = off_t(8) << 20;

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// The folder of a file: uri, with a '/' at its end, percent-decoded; ""
// when the uri is no file: uri.
std::string FolderOf(const std::string& uri) {
  const std::string scheme = "file://";
  if (uri.compare(0, scheme.size(), scheme) != 0) return "";
  const size_t path = uri.find('/', scheme.size());
  const size_t slash = uri.rfind('/');
  if (path == std::string::npos || slash < path) return "";
  std::string folder;
  for (size_t i = path; i <= slash; ++i) {
    if (uri[i] == '%' && i + 2 <= slash && HexDigit(uri[i + 1]) >= 0 &&
        HexDigit(uri[i + 2]) >= 0) {
      folder +=
          static_cast<char>(HexDigit(uri[i + 1]) * 16 + HexDigit(uri[i + 2]));
      i += 2;
    } else {
      folder += uri[i];
    }
  }
  return folder;
}

// A path as a file: uri, every byte but the unreserved ones and '/'
// percent-encoded.
std::string FileUri(const std::string& path) {
  std::string uri = "file://";
  for (unsigned char c : path) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' ||
        c == '~') {
      uri += static_cast<char>(c);
    } else {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", c);
      uri += escaped;
    }
  }
  return uri;
}

// The text of a regular file of at most kLargestHeader bytes; false when
// there is none.
bool ReadSmallFile(const std::string& path, std::string& text) {
  struct stat status;
  if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode) ||
      status.st_size > kLargestHeader)
    return false;
  std::ifstream in(path, std::ios::binary);
  text.assign(std::istreambuf_iterator<char>(in),
              std::istreambuf_iterator<char>());
  return !in.bad();
}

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
    if (!ReadSmallFile(folder + file, text)) continue;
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
