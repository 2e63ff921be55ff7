#include "model/record_space.h"

#include <sys/mman.h>
#include <sys/resource.h>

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
// Where the address space is limited (ulimit -v), a span takes at most a
// sixteenth of it, and is halved further while the system refuses it, down
// to this.
constexpr size_t kMinSpanBytes = 2 * kLargeBlockBytes;

size_t SpanBytes(size_t unit) {
  size_t bytes = std::min(unit << 32, kMaxSpanBytes);
  rlimit limit;
  if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
    bytes = std::min<size_t>(bytes, limit.rlim_cur / 16);
  return std::max(bytes / kLargeBlockBytes * kLargeBlockBytes, kMinSpanBytes);
}

// Reserves the largest span up to bytes that the system grants; returns its
// start and sets bytes to its size.
void* Reserve(size_t& bytes) {
  for (;; bytes /= 2) {
    void* span = mmap(nullptr, bytes + kLargeBlockBytes, PROT_NONE,
                      MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (span != MAP_FAILED) return span;
    if (bytes / 2 < kMinSpanBytes) throw std::bad_alloc();
  }
}

}  // namespace

void RecordSpace::Commit(size_t bytes) {
  if (base_ == nullptr) {
    // One block more than the span, so that the span can start on a
    // huge-page boundary.
    span_ = SpanBytes(unit_);
    void* span = Reserve(span_);
    const uintptr_t start = reinterpret_cast<uintptr_t>(span);
    base_ = reinterpret_cast<char*>((start + kLargeBlockBytes - 1) /
                                    kLargeBlockBytes * kLargeBlockBytes);
    used_ = unit_;  // offset 0 stands for no record
  }
  while (committed_ < used_ + bytes) {
    if (span_ - committed_ < kLargeBlockBytes) throw std::bad_alloc();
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
