#include "lsp/reading.h"

#include <utility>

#include "check/description_check.h"
#include "lsp/diagnostics.h"

Reading::Reading(std::string uri, long revision, int version, std::string text)
    : uri(std::move(uri)),
      revision(revision),
      version(version),
      text(std::move(text)),
      lines(this->text) {}

std::shared_ptr<const Reading> ReadDocument(const std::string& uri,
                                            long revision, int version,
                                            const std::string& text,
                                            Encoding encoding) {
  auto reading = std::make_shared<Reading>(uri, revision, version, text);
  reading->findings = CheckDescription(reading->text);
  reading->index = IndexDocument(reading->text);
  reading->diagnostics = PublishDiagnosticsParams(
      uri, version, reading->findings, reading->lines, encoding);
  return reading;
}

std::recursive_mutex& ReaderLock() {
  static std::recursive_mutex lock;
  return lock;
}
