#include "lsp/file_uris.h"

#include <sys/stat.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// The uri's path up to and including its byte last, percent-decoded; ""
// when the uri is no file: uri or has no path there.
std::string DecodedPath(const std::string& uri, size_t last) {
  const std::string scheme = "file://";
  if (uri.compare(0, scheme.size(), scheme) != 0) return "";
  const size_t path = uri.find('/', scheme.size());
  if (path == std::string::npos || last == std::string::npos || last < path)
    return "";
  std::string decoded;
  for (size_t i = path; i <= last; ++i) {
    // Both hex digits must lie within the range, so "%2" at the end or "%zz" is copied as it
    // stands.
    if (uri[i] == '%' && i + 2 <= last && HexDigit(uri[i + 1]) >= 0 &&
        HexDigit(uri[i + 2]) >= 0) {
      decoded +=
          static_cast<char>(HexDigit(uri[i + 1]) * 16 + HexDigit(uri[i + 2]));
      i += 2;
    } else {
      decoded += uri[i];
    }
  }
  return decoded;
}

}  // namespace

std::string PathOf(const std::string& uri) {
  // The empty uri is checked first because size() - 1 would wrap around.
  return uri.empty() ? "" : DecodedPath(uri, uri.size() - 1);
}

std::string FolderOf(const std::string& uri) {
  // Ending at the last '/' keeps that '/' at the folder's end.
  return DecodedPath(uri, uri.rfind('/'));
}

std::string FileUri(const std::string& path) {
  std::string uri = "file://";
  for (unsigned char c : path) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' ||
        c == '~') {
      uri += static_cast<char>(c);
    } else {
      char escaped[4];
      // One '%' and two uppercase hex digits plus the terminator fit the 4 bytes; a space becomes
      // "%20".
      std::snprintf(escaped, sizeof escaped, "%%%02X", c);
      uri += escaped;
    }
  }
  return uri;
}

bool IsRegularFile(const std::string& path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

bool ReadSmallFile(const std::string& path, off_t largest, std::string& text) {
  struct stat status;
  // The size comes from stat, so a file larger than largest is never read.
  if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode) ||
      status.st_size > largest)
    return false;
  std::ifstream in(path, std::ios::binary);
  text.assign(std::istreambuf_iterator<char>(in),
              std::istreambuf_iterator<char>());
  // Only a read error (badbit) makes the result false.
  return !in.bad();
}
