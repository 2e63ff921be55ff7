#include "model/record_space.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <new>

#include "model/large_block.h"

namespace {

// Address space only: a span is mapped inaccessible, so that it costs no
// memory until it is made writable a block at a time. It reaches as far as
// a Ref can count, 2^32 units, but no further than 16 GiB (valgrind refused
// the larger spans that would give): a description that needs more of one kind
// of record, hundreds of millions of names or records, ends the run as running
// out of memory does.
constexpr size_t kMaxSpanBytes = size_t{16} << 30;

size_t SpanBytes(size_t unit) { return std::min(unit << 32, kMaxSpanBytes); }

}  // namespace

void RecordSpace::Commit(size_t bytes) {
  if (base_ == nullptr) {
    // One block more than the span, so that the span can start on a
    // huge-page boundary.
    void* span = mmap(nullptr, SpanBytes(unit_) + kLargeBlockBytes, PROT_NONE,
                      MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (span == MAP_FAILED) throw std::bad_alloc();
    const uintptr_t start = reinterpret_cast<uintptr_t>(span);
    base_ = reinterpret_cast<char*>((start + kLargeBlockBytes - 1) /
                                    kLargeBlockBytes * kLargeBlockBytes);
    used_ = unit_;  // offset 0 stands for no record
  }
  while (committed_ < used_ + bytes) {
    if (SpanBytes(unit_) - committed_ < kLargeBlockBytes)
      throw std::bad_alloc();
    char* block = base_ + committed_;
    if (mprotect(block, kLargeBlockBytes, PROT_READ | PROT_WRITE) != 0)
      throw std::bad_alloc();
    // The first block keeps small pages, so that a small description stays
    // small; past it, huge pages spare the misses of address translation
    // that records reached in no useful order would otherwise cost.
    if (committed_ != 0) madvise(block, kLargeBlockBytes, MADV_HUGEPAGE);
    committed_ += kLargeBlockBytes;
  }
}

void RecordSpace::Clear() {
  // The span stays reserved (its base stays valid); its pages go back to the
  // system and read as zero when they are used again.
  if (base_ != nullptr && committed_ != 0)
    madvise(base_, committed_, MADV_DONTNEED);
  if (base_ != nullptr) used_ = unit_;
}
