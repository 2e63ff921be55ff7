// Memory for the model's name index, taken from the system in
// blocks that the kernel may back with huge pages.
//
// The records and names of a large description are reached in no useful
// order (every transition names an event, a target and actions declared
// anywhere), so with small pages nearly every such reach also misses the
// address-translation cache. A 2 MiB page covers thousands of records.
#pragma once

#include <cstddef>

constexpr size_t kLargeBlockBytes = size_t{2} << 20;

// Returns zero-filled memory of at least bytes, aligned to kLargeBlockBytes;
// throws std::bad_alloc, as new does, when the system has none left. With
// hugePages the kernel is asked to back it with huge pages, which fills
// 2 MiB at the first touch: worth it only where a model is large.
void* AllocateLargeBlock(size_t bytes, bool hugePages);

// Returns memory from AllocateLargeBlock, with the same bytes, to the system.
void FreeLargeBlock(void* block, size_t bytes);
