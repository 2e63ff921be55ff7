/*
 * Readings go from Submit into a map of waiting jobs, one per uri, where a newer text replaces an
 * older one. Run takes them one at a time and Read makes each: the check under ReaderLock, whose
 * diagnostics are handed over and the server woken, then a quiet wait and the index. All shared
 * state is guarded by mutex_, except superseded_, which is also read without it. Run clears
 * superseded_ when a reading begins, and Submit sets it for that uri. The server learns of results
 * through the pipe and collects them with TakeDone.
 */
#include "lsp/reading_worker.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <new>
#include <utility>

ReadingWorker::ReadingWorker(bool threaded) : threaded_(threaded) {
  if (!threaded) return;
  // When no pipe can be made, the worker falls back to reading in the caller's thread, with both
  // descriptors at -1.
  if (pipe(wake_) != 0) {
    wake_[0] = wake_[1] = -1;
    threaded_ = false;
    return;
  }
  // Non-blocking ends let Wake fail on a full pipe instead of stalling, and let TakeDone's drain
  // loop stop once the pipe is empty.
  for (int fd : wake_) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  thread_ = std::thread([this] { Run(); });
}

ReadingWorker::~ReadingWorker() {
  if (thread_.joinable()) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // Set under the mutex, so that the wait predicates in Run and in Read's quiet wait see it; a
      // reading in its quiet wait then returns without its index.
      stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
  }
  for (int fd : wake_)
    if (fd >= 0) close(fd);
}

void ReadingWorker::Submit(const std::string& uri, long revision, int version,
                           std::string text, Encoding encoding) {
  Job job{revision, version, std::move(text), encoding};
  if (!thread_.joinable()) {
    Read(uri, std::move(job));
    return;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    waiting_[uri] = std::move(job);
    // Only a reading of the same uri is stopped; a newer text of another document just waits its
    // turn.
    if (busy_ && uri == reading_) superseded_ = true;
  }
  changed_.notify_all();
}

void ReadingWorker::Forget(const std::string& uri) {
  std::lock_guard<std::mutex> lock(mutex_);
  waiting_.erase(uri);
}

ReadingWorker::Done ReadingWorker::TakeDone() {
  if (wake_[0] >= 0) {
    char drained[64];
    // Every pending wake byte is read, so several wakes lead to one TakeDone.
    while (read(wake_[0], drained, sizeof drained) > 0) {
    }
  }
  std::lock_guard<std::mutex> lock(mutex_);
  Done done = std::move(done_);
  // Reset after the move, since a moved-from vector is only known to be valid.
  done_ = Done();
  return done;
}

bool ReadingWorker::Pending() {
  std::lock_guard<std::mutex> lock(mutex_);
  return busy_ || !waiting_.empty();
}

void ReadingWorker::Busy(long& begun, bool& busy) {
  std::lock_guard<std::mutex> lock(mutex_);
  begun = begun_;
  busy = busy_;
}

void ReadingWorker::Wake() {
  if (wake_[1] < 0) return;
  const char wake = 1;
  if (write(wake_[1], &wake, 1) < 0) {
    // The pipe is full: the server's thread has a wake-up waiting.
  }
}

void ReadingWorker::WaitIdle() {
  std::unique_lock<std::mutex> lock(mutex_);
  // Without a thread Submit never fills waiting_ and busy_ stays false, so this returns at once.
  changed_.wait(lock, [this] { return waiting_.empty() && !busy_; });
}

void ReadingWorker::Read(const std::string& uri, Job job) {
  try {
    std::lock_guard<std::recursive_mutex> reader(ReaderLock());
    if (superseded_) return;  // while it waited for the reader
    bool modelKept = false;
    std::shared_ptr<Reading> reading =
        CheckDocument(uri, job.revision, job.version, std::move(job.text),
                      job.encoding, &modelKept);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      done_.checked.push_back({uri, job.revision, reading->diagnostics});
      // A newer text of the document waits: its reading makes the index.
      if (superseded_) return;
    }
    Wake();
    // While the text changes again and again, its index is not made: a
    // short quiet first, then the index, stopped by a newer text.
    if (threaded_) {
      std::unique_lock<std::mutex> lock(mutex_);
      // True means the predicate held, a newer text or a stop, so no index is made.
      if (changed_.wait_for(lock, kIndexQuiet,
                            [this] { return superseded_ || stopping_; }))
        return;
    }
    // IndexChecked gets the flag's address, not its value; on false nothing is handed over.
    if (!IndexChecked(*reading, modelKept, &superseded_)) return;
    std::lock_guard<std::mutex> lock(mutex_);
    done_.readings.push_back(std::move(reading));
  } catch (const std::bad_alloc&) {
    std::fputs("fsmgen-lsp: out of memory checking a document\n", stderr);
  }
}

void ReadingWorker::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
    if (stopping_) return;
    // The smallest uri comes first, not the one submitted first.
    auto next = waiting_.begin();
    const std::string uri = next->first;
    Job job = std::move(next->second);
    waiting_.erase(next);
    busy_ = true;
    ++begun_;
    reading_ = uri;
    superseded_ = false;
    lock.unlock();
    Read(uri, std::move(job));
    // Read wakes only after the check, so this wake tells the server about a handed-over index.
    Wake();
    lock.lock();
    busy_ = false;
    // Lets WaitIdle see that busy_ has dropped.
    changed_.notify_all();
  }
}
