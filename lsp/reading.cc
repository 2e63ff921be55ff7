#include "lsp/reading.h"

#include <utility>

#include "check/description_check.h"
#include "lsp/diagnostics.h"

Reading::Reading(std::string uri, long revision, int version, std::string text)
    : uri(std::move(uri)),
      revision(revision),
      version(version),
      sharedText(std::make_shared<const std::string>(std::move(text))),
      text(*sharedText),
      lines(this->text) {}

std::shared_ptr<Reading> CheckDocument(const std::string& uri, long revision,
                                       int version, std::string text,
                                       Encoding encoding, int* status) {
  auto reading =
      std::make_shared<Reading>(uri, revision, version, std::move(text));
  reading->findings = CheckDescription(reading->text, status);
  reading->diagnostics =
      std::make_shared<const std::string>(WriteBody(NotificationMessage(
          "textDocument/publishDiagnostics",
          PublishDiagnosticsParams(uri, version, reading->findings,
                                   reading->lines, encoding))));
  return reading;
}

bool IndexChecked(Reading& reading, int status, const std::atomic<bool>* stop) {
  reading.index = status == 0 ? IndexReadModel(reading.sharedText, stop)
                              : IndexDocument(reading.sharedText);
  return reading.index != nullptr;
}

std::shared_ptr<const Reading> ReadDocument(const std::string& uri,
                                            long revision, int version,
                                            std::string text,
                                            Encoding encoding) {
  int status = 0;
  auto reading =
      CheckDocument(uri, revision, version, std::move(text), encoding, &status);
  IndexChecked(*reading, status);
  return reading;
}

std::recursive_mutex& ReaderLock() {
  static std::recursive_mutex lock;
  return lock;
}
