// The reading thread: a document's newer text supersedes the reading of an
// older one, whether that reading waits or has begun.
#include "lsp/reading_worker.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "lsp/test_text.h"

namespace {

// Waits until the worker has begun `count` readings.
void WaitUntilBegun(ReadingWorker& worker, long count) {
  for (;;) {
    long begun = 0;
    bool busy = false;
    worker.Busy(begun, busy);
    if (begun >= count && busy) return;
    std::this_thread::yield();
  }
}

TEST(ReadingWorker, ANewerTextSupersedesTheReadingOfAnOlderOne) {
  const std::string pump = kPump;
  // held: the reading of revision 1 has begun, and waits for the reader.
  for (const bool held : {false, true}) {
    SCOPED_TRACE(held ? "begun" : "waiting");
    ReadingWorker worker(true);
    {
      std::lock_guard<std::recursive_mutex> reader(ReaderLock());
      worker.Submit("file:///a.fsm", 1, 1, pump, Encoding::kUtf16);
      if (held) WaitUntilBegun(worker, 1);
      worker.Submit("file:///a.fsm", 2, 2, pump + "// more\n",
                    Encoding::kUtf16);
      worker.Submit("file:///b.fsm", 3, 1, pump, Encoding::kUtf16);
    }
    worker.WaitIdle();
    const ReadingWorker::Done done = worker.TakeDone();
    std::vector<long> checked, read;
    for (const auto& c : done.checked) checked.push_back(c.revision);
    for (const auto& r : done.readings) read.push_back(r->revision);
    EXPECT_EQ(checked, (std::vector<long>{2, 3}));
    EXPECT_EQ(read, (std::vector<long>{2, 3}));
    for (const auto& r : done.readings) EXPECT_NE(r->index, nullptr);
  }
}

}  // namespace
