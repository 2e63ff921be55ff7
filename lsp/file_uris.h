// Files named by the protocol's file: uris, and their small texts: what
// the features that read files beside or around a description share.
#pragma once

#include <sys/types.h>

#include <string>

// The path of a file: uri, percent-decoded; "" when the uri is no file:
// uri.
std::string PathOf(const std::string& uri);
// The folder of a file: uri, with a '/' at its end, percent-decoded; ""
// when the uri is no file: uri.
std::string FolderOf(const std::string& uri);
// A path as a file: uri, every byte but the unreserved ones and '/'
// percent-encoded.
std::string FileUri(const std::string& path);
// Whether path names a regular file (through symbolic links).
bool IsRegularFile(const std::string& path);
// The text of a regular file of at most largest bytes; false when there is
// none.
bool ReadSmallFile(const std::string& path, off_t largest, std::string& text);
