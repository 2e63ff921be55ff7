#include "lsp/documents.h"

#include <utility>

#include "check/description_check.h"
#include "lsp/language.h"
#include "lsp/protocol_values.h"

Document::Document(std::string uri, std::string text, int version)
    : uri_(std::move(uri)),
      text_(std::move(text)),
      version_(version),
      lines_(text_) {}

void Document::Replace(size_t begin, size_t end, const std::string& text) {
  text_.replace(begin, end - begin, text);
  lines_ = LineIndex(text_);
  findingsCurrent_ = false;
  findings_.clear();
  index_.reset();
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
    ReadRange(change["range"], start, end);
    size_t begin = lines_.Offset(start, encoding);
    size_t stop = lines_.Offset(end, encoding);
    if (stop < begin) std::swap(begin, stop);
    Replace(begin, stop, text);
  }
  version_ = version;
  return true;
}

const std::vector<Finding>& Document::Findings() {
  if (!findingsCurrent_) {
    findings_ = CheckDescription(text_);
    findingsCurrent_ = true;
  }
  return findings_;
}

std::shared_ptr<const DocumentIndex> Document::Index() {
  if (index_ == nullptr) index_ = IndexDocument(text_);
  return index_;
}

Document& Documents::Open(const std::string& uri, std::string text,
                          int version) {
  auto document = std::make_unique<Document>(uri, std::move(text), version);
  Document& opened = *document;
  open_[uri] = std::move(document);
  return opened;
}

Document* Documents::Find(const std::string& uri) {
  const auto found = open_.find(uri);
  return found == open_.end() ? nullptr : found->second.get();
}

bool Documents::Close(const std::string& uri) { return open_.erase(uri) > 0; }
