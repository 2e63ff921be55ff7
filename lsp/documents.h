// The documents the client has open: each one's text as the client holds
// it after every change, its version, and what the server has derived of
// that text, kept until the text changes again.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "check/finding.h"
#include "lsp/json_rpc.h"
#include "lsp/positions.h"

class DocumentIndex;

class Document {
 public:
  Document(std::string uri, std::string text, int version);
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;

  const std::string& uri() const { return uri_; }
  const std::string& text() const { return text_; }
  int version() const { return version_; }
  const LineIndex& lines() const { return lines_; }

  // Applies didChange's contentChanges in order (each either the whole
  // text or a range and its replacement, the range's positions in
  // encoding) and takes version. False with the reason, the document as it
  // was, when a change is not of that form.
  bool Change(const Json& changes, int version, Encoding encoding,
              std::string& error);

  // The checker's findings of the current text, computed once per text.
  const std::vector<Finding>& Findings();

  // What the language features read of the current text, once per text.
  std::shared_ptr<const DocumentIndex> Index();

 private:
  void Replace(size_t begin, size_t end, const std::string& text);

  std::string uri_;
  std::string text_;
  int version_;
  LineIndex lines_;
  bool findingsCurrent_ = false;
  std::vector<Finding> findings_;
  std::shared_ptr<const DocumentIndex> index_;
};

class Documents {
 public:
  // Opens (or, for a uri already open, replaces) a document.
  Document& Open(const std::string& uri, std::string text, int version);
  // Null when the uri is not open.
  Document* Find(const std::string& uri);
  // False when the uri was not open.
  bool Close(const std::string& uri);

 private:
  std::map<std::string, std::unique_ptr<Document>> open_;
};
