// The documents the client has open: each one's text as the client holds
// it after every change, its version, and its latest reading (of that
// text, or of an earlier one while a newer reading is made).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "lsp/json_rpc.h"
#include "lsp/positions.h"
#include "lsp/reading.h"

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

  // Tells the texts apart: a new number for each text the document has,
  // never used again in the process (a document opened again included).
  long revision() const { return revision_; }
  // The latest reading taken, null for none.
  const std::shared_ptr<const Reading>& reading() const { return reading_; }
  // Takes a reading when it is newer than the one kept.
  void TakeReading(std::shared_ptr<const Reading> reading);
  // A reading of the current text: the one kept, or one made now.
  std::shared_ptr<const Reading> CurrentReading(Encoding encoding);
  // The revision whose diagnostics were published last (0: none).
  long published() const { return published_; }
  void Published(long revision) { published_ = revision; }

  // The semantic tokens last sent for the whole document, so that the
  // next request for them can be answered as the edits of those.
  struct SentTokens {
    std::string resultId;  // empty: none sent
    std::vector<uint32_t> data;
  };
  SentTokens& sentTokens() { return sentTokens_; }

 private:
  void Replace(size_t begin, size_t end, const std::string& text);

  std::string uri_;
  std::string text_;
  int version_;
  LineIndex lines_;
  long revision_;
  long published_ = 0;
  std::shared_ptr<const Reading> reading_;
  SentTokens sentTokens_;
};

class Documents {
 public:
  // Opens (or, for a uri already open, replaces) a document.
  Document& Open(const std::string& uri, std::string text, int version);
  // Null when the uri is not open.
  Document* Find(const std::string& uri);
  // False when the uri was not open.
  bool Close(const std::string& uri);
  // The uris open, in their order.
  std::vector<std::string> Uris() const;

 private:
  std::map<std::string, std::unique_ptr<Document>> open_;
};
