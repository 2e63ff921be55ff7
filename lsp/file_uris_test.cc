// The paths of file: uris: percent-decoding in either case of hex digit,
// escapes that are none kept as they stand, what is no file: uri, and
// every byte of a path through FileUri and back.
#include "lsp/file_uris.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(FileUris, PathsAndFolders) {
  const struct {
    const char* uri;
    const char* path;
    const char* folder;
  } cases[] = {
      {"file:///a%20b/c.fsm", "/a b/c.fsm", "/a b/"},
      {"file:///x/%c3%A9%2f.fsm", "/x/\xc3\xa9/.fsm", "/x/"},
      {"file:///x/%zz%4", "/x/%zz%4", "/x/"},
      {"file:///x/%2", "/x/%2", "/x/"},
      {"file://host/p.fsm", "/p.fsm", "/"},
      {"file:///", "/", "/"},
      {"file://host", "", ""},
      {"untitled:Untitled-1", "", ""},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PathOf(c.uri), c.path) << c.uri;
    EXPECT_EQ(FolderOf(c.uri), c.folder) << c.uri;
  }
}

TEST(FileUris, EveryByteOfAPathComesBack) {
  std::string path = "/";
  for (int c = 1; c < 256; ++c) path += static_cast<char>(c);
  const std::string uri = FileUri(path);
  EXPECT_EQ(uri.find_first_not_of(
                "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                "0123456789/-._~%:"),
            std::string::npos);
  EXPECT_EQ(PathOf(uri), path);
}

}  // namespace
