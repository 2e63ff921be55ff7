#include "lsp/reading_worker.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <new>
#include <utility>

ReadingWorker::ReadingWorker(bool threaded) {
  if (!threaded) return;
  if (pipe(wake_) != 0) {
    wake_[0] = wake_[1] = -1;
    return;
  }
  for (int fd : wake_) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  thread_ = std::thread([this] { Run(); });
}

ReadingWorker::~ReadingWorker() {
  if (thread_.joinable()) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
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
  }
  changed_.notify_all();
}

void ReadingWorker::Forget(const std::string& uri) {
  std::lock_guard<std::mutex> lock(mutex_);
  waiting_.erase(uri);
}

std::vector<std::shared_ptr<const Reading>> ReadingWorker::TakeDone() {
  if (wake_[0] >= 0) {
    char drained[64];
    while (read(wake_[0], drained, sizeof drained) > 0) {
    }
  }
  std::lock_guard<std::mutex> lock(mutex_);
  return std::move(done_);
}

void ReadingWorker::WaitIdle() {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return waiting_.empty() && !busy_; });
}

void ReadingWorker::Read(const std::string& uri, Job job) {
  std::shared_ptr<const Reading> reading;
  try {
    std::lock_guard<std::recursive_mutex> reader(ReaderLock());
    reading =
        ReadDocument(uri, job.revision, job.version, job.text, job.encoding);
  } catch (const std::bad_alloc&) {
    std::fputs("fsmgen-lsp: out of memory checking a document\n", stderr);
  }
  std::lock_guard<std::mutex> lock(mutex_);
  if (reading != nullptr) done_.push_back(std::move(reading));
}

void ReadingWorker::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
    if (stopping_) return;
    auto next = waiting_.begin();
    const std::string uri = next->first;
    Job job = std::move(next->second);
    waiting_.erase(next);
    busy_ = true;
    lock.unlock();
    Read(uri, std::move(job));
    const char wake = 1;
    if (write(wake_[1], &wake, 1) < 0) {
      // The pipe is full: the server's thread has a wake-up waiting.
    }
    lock.lock();
    busy_ = false;
    changed_.notify_all();
  }
}
