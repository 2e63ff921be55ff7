/*
 * Builds a Reading in two steps. CheckDocument runs the checker on the reading's own copy of the
 * text and writes the diagnostics notification body once. IndexChecked then builds the index,
 * reusing the checker's model when it was kept. ReadDocument runs both steps in that order, and
 * ReaderLock hands out the single process-wide lock.
 */
#include "lsp/reading.h"

#include <utility>

#include "check/description_check.h"
#include "lsp/diagnostics.h"

// Members initialise in declaration order: text refers to *sharedText and lines indexes text, so
// that order must hold. this->text is needed because the parameter text has been moved from.
Reading::Reading(std::string uri, long revision, int version, std::string text)
    : uri(std::move(uri)),
      revision(revision),
      version(version),
      sharedText(std::make_shared<const std::string>(std::move(text))),
      text(*sharedText),
      lines(this->text) {}

std::shared_ptr<Reading> CheckDocument(const std::string& uri, long revision,
                                       int version, std::string text,
                                       Encoding encoding, bool* modelKept) {
  auto reading =
      std::make_shared<Reading>(uri, revision, version, std::move(text));
  // The findings come from the reading's copy, so their places match lines.
  reading->findings = CheckDescription(reading->text, modelKept);
  reading->diagnostics =
      std::make_shared<const std::string>(WriteBody(NotificationMessage(
          "textDocument/publishDiagnostics",
          PublishDiagnosticsParams(uri, version, reading->findings,
                                   reading->lines, encoding))));
  return reading;
}

bool IndexChecked(Reading& reading, bool modelKept,
                  const std::atomic<bool>* stop) {
  // Only the kept-model path takes stop. The result is false only when no index came back.
  reading.index = modelKept ? IndexReadModel(reading.sharedText, stop)
                            : IndexDocument(reading.sharedText);
  return reading.index != nullptr;
}

std::shared_ptr<const Reading> ReadDocument(const std::string& uri,
                                            long revision, int version,
                                            std::string text,
                                            Encoding encoding) {
  bool modelKept = false;
  auto reading = CheckDocument(uri, revision, version, std::move(text),
                               encoding, &modelKept);
  // No stop flag is passed here.
  IndexChecked(*reading, modelKept);
  return reading;
}

std::recursive_mutex& ReaderLock() {
  // A function-local static is made once, even across threads. Being recursive, it can be locked
  // again by a thread that already holds it.
  static std::recursive_mutex lock;
  return lock;
}
