#include "model/large_block.h"

#include <sys/mman.h>

#include <cstdint>
#include <new>

namespace {

size_t RoundUp(size_t bytes) {
  return (bytes + kLargeBlockBytes - 1) / kLargeBlockBytes * kLargeBlockBytes;
}

}  // namespace

void* AllocateLargeBlock(size_t bytes, bool hugePages) {
  const size_t size = RoundUp(bytes);
  // Map one block more than needed and unmap the ends, which leaves a
  // mapping that starts on a huge-page boundary.
  const size_t mapped = size + kLargeBlockBytes;
  void* raw = mmap(nullptr, mapped, PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) throw std::bad_alloc();
  const uintptr_t start = reinterpret_cast<uintptr_t>(raw);
  const uintptr_t aligned = RoundUp(start);
  if (aligned != start) munmap(raw, aligned - start);
  const uintptr_t end = start + mapped;
  if (end != aligned + size)
    munmap(reinterpret_cast<void*>(aligned + size), end - (aligned + size));
  void* block = reinterpret_cast<void*>(aligned);
  // Advice only: where the kernel declines, small pages serve as well.
  if (hugePages) madvise(block, size, MADV_HUGEPAGE);
  return block;
}

void FreeLargeBlock(void* block, size_t bytes) {
  munmap(block, RoundUp(bytes));
}
