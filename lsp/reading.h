// A reading of one document's text: the checker's findings, the language
// features' index and the diagnostics to publish, all of one revision of
// the text, which it keeps with its lines. Requests are answered from a
// document's latest reading while a newer one is made.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "check/finding.h"
#include "lsp/document_index.h"
#include "lsp/json_rpc.h"
#include "lsp/positions.h"

struct Reading {
  Reading(std::string uri, long revision, int version, std::string text);
  Reading(const Reading&) = delete;
  Reading& operator=(const Reading&) = delete;

  const std::string uri;
  const long revision;  // of the document's text, counting every change
  const int version;    // the client's
  // The text, shared with the reading's index.
  const std::shared_ptr<const std::string> sharedText;
  const std::string& text;
  const LineIndex lines;  // of text
  std::vector<Finding> findings;
  std::shared_ptr<const DocumentIndex> index;
  // The body of its textDocument/publishDiagnostics notification, written
  // once: the diagnostics are sent as they are, never kept as JSON.
  std::shared_ptr<const std::string> diagnostics;
};

// The first half of a reading: the findings and the diagnostics, the index
// not made yet. *modelKept: whether the model of the text the check's
// reader built is still there (CheckDescription).
std::shared_ptr<Reading> CheckDocument(const std::string& uri, long revision,
                                       int version, std::string text,
                                       Encoding encoding, bool* modelKept);
// The second half: the index, from the model the check left when it is
// kept, else read again. False, the index not made, when *stop was set on
// the way.
bool IndexChecked(Reading& reading, bool modelKept,
                  const std::atomic<bool>* stop = nullptr);

// Both halves: fsmgen's reader runs once for an accepted text (twice for
// one it refuses). The caller holds ReaderLock() for these three.
std::shared_ptr<const Reading> ReadDocument(const std::string& uri,
                                            long revision, int version,
                                            std::string text,
                                            Encoding encoding);

// fsmgen's scanner, reader and model are the process's own: whatever runs
// them (a reading, the formatter, a rename's check, completion's second
// index) holds this lock.
std::recursive_mutex& ReaderLock();
