// The readings of the documents, made on a thread of their own so that no
// request waits behind one, or in the caller's thread (for tests, and
// where no thread is wanted). A reading is made in two halves: the check,
// whose diagnostics are handed over at once, then the index. A document's
// newer text supersedes its older one that is not read yet, and one whose
// check is done but not its index: that index is not made. What is done
// is taken by the server's thread, woken through a pipe.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "lsp/reading.h"

// How long a document's text stays unchanged after its check before its
// index is made (on the reading thread only).
constexpr std::chrono::milliseconds kIndexQuiet{20};

class ReadingWorker {
 public:
  // threaded: on a thread of its own, else each reading made in Submit.
  explicit ReadingWorker(bool threaded);
  // Stops the thread; a reading it makes is finished first.
  ~ReadingWorker();
  ReadingWorker(const ReadingWorker&) = delete;
  ReadingWorker& operator=(const ReadingWorker&) = delete;

  // Asks for a reading of a document's text, its diagnostics' positions in
  // encoding, in place of one that waits.
  void Submit(const std::string& uri, long revision, int version,
              std::string text, Encoding encoding);
  // Drops the document's reading that waits, if any.
  void Forget(const std::string& uri);
  // The diagnostics of a text checked, before its index is made.
  struct Checked {
    std::string uri;
    long revision;
    std::shared_ptr<const std::string> diagnostics;
  };
  struct Done {
    std::vector<Checked> checked;  // in the order they were made
    std::vector<std::shared_ptr<const Reading>> readings;
  };
  // What was done since the last call.
  Done TakeDone();
  // The number of readings begun, and whether one is being made now: a
  // reading's begin and end are told by the number changing.
  void Busy(long& begun, bool& busy);
  // Readable when readings are done (-1 when not threaded); TakeDone
  // empties it.
  int wakeDescriptor() const { return wake_[0]; }
  // Waits until every reading asked for is done.
  void WaitIdle();
  // Whether a reading asked for is not done yet.
  bool Pending();

 private:
  struct Job {
    long revision;
    int version;
    std::string text;
    Encoding encoding;
  };
  void Run();
  void Read(const std::string& uri, Job job);

  std::mutex mutex_;
  std::condition_variable changed_;
  std::map<std::string, Job> waiting_;  // by uri, in uri order
  void Wake();

  Done done_;
  bool threaded_;  // a thread of its own reads
  long begun_ = 0;
  bool busy_ = false, stopping_ = false;
  std::string reading_;  // the uri whose reading is being made
  // Set when a newer text of that document is asked for.
  std::atomic<bool> superseded_{false};
  int wake_[2] = {-1, -1};
  std::thread thread_;
};
