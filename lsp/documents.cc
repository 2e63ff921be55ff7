/*
 * Keeps each open document's text, line index, version and revision current through didChange, and
 * hands out readings of that text. The constructor and every Replace draw a new process-wide
 * revision from NextRevision, so a reading tells which text it was made from. CurrentReading
 * remakes the kept reading once its revision no longer matches, and TakeReading accepts only a
 * newer one. Documents owns the Document objects in a map keyed by uri.
 */
#include "lsp/documents.h"

#include <atomic>
#include <utility>

#include "lsp/protocol_values.h"

namespace {

// One atomic counter for every Document, so revisions stay distinct across documents and threads;
// the first is 1, which leaves 0 free as published()'s "none".
long NextRevision() {
  static std::atomic<long> last{0};
  return ++last;
}

}  // namespace

Document::Document(std::string uri, std::string text, int version)
    : uri_(std::move(uri)),
      text_(std::move(text)),
      version_(version),
      lines_(text_),
      revision_(NextRevision()) {}

void Document::Replace(size_t begin, size_t end, const std::string& text) {
  text_.replace(begin, end - begin, text);
  // The index is rebuilt after each replacement because the next change's range is read against
  // the text as the earlier changes left it.
  lines_ = LineIndex(text_);
  revision_ = NextRevision();
}

bool Document::Change(const Json& changes, int version, Encoding encoding,
                      std::string& error) {
  if (!changes.is_array()) {
    error = "contentChanges is not an array";
    return false;
  }
  for (const Json& change : changes) {
    if (!change.is_object() || !change.contains("text") ||
        !change["text"].is_string()) {
      error = "a content change has no text";
      return false;
    }
  }
  // Checked whole before the first is applied, so that a refused change
  // leaves the document as it was.
  for (const Json& change : changes) {
    if (!change.contains("range")) continue;
    LinePosition start, end;
    if (!ReadRange(change["range"], start, end)) {
      error = "a content change's range is not a range";
      return false;
    }
  }
  for (const Json& change : changes) {
    const std::string& text = change["text"].get_ref<const std::string&>();
    if (!change.contains("range")) {
      Replace(0, text_.size(), text);
      continue;
    }
    LinePosition start, end;
    // The result is not checked here, since the loop above already refused any range ReadRange
    // rejects.
    ReadRange(change["range"], start, end);
    size_t begin = lines_.Offset(start, encoding);
    size_t stop = lines_.Offset(end, encoding);
    // A range whose end comes before its start is swapped rather than refused, so the length
    // passed to Replace never wraps below zero.
    if (stop < begin) std::swap(begin, stop);
    Replace(begin, stop, text);
  }
  version_ = version;
  return true;
}

void Document::TakeReading(std::shared_ptr<const Reading> reading) {
  // With revision 5 kept, a late reading of revision 4 is dropped, so a slow reading of an older
  // text cannot displace a newer one.
  if (reading_ == nullptr || reading->revision > reading_->revision)
    reading_ = std::move(reading);
}

std::shared_ptr<const Reading> Document::CurrentReading(Encoding encoding) {
  if (reading_ == nullptr || reading_->revision != revision_) {
    std::lock_guard<std::recursive_mutex> reader(ReaderLock());
    reading_ = ReadDocument(uri_, revision_, version_, text_, encoding);
  }
  return reading_;
}

Document& Documents::Open(const std::string& uri, std::string text,
                          int version) {
  auto document = std::make_unique<Document>(uri, std::move(text), version);
  Document& opened = *document;
  // An earlier Document under the same uri is destroyed here, so references or pointers to it from
  // Open or Find no longer hold.
  open_[uri] = std::move(document);
  return opened;
}

Document* Documents::Find(const std::string& uri) {
  const auto found = open_.find(uri);
  return found == open_.end() ? nullptr : found->second.get();
}

bool Documents::Close(const std::string& uri) { return open_.erase(uri) > 0; }

std::vector<std::string> Documents::Uris() const {
  std::vector<std::string> uris;
  // The map is ordered by key, so the uris come back sorted.
  for (const auto& open : open_) uris.push_back(open.first);
  return uris;
}
