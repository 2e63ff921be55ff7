// Hands out default-initialised objects of one type from large blocks;
// they stay put until Clear, so pointers to them remain valid for the whole
// run, and objects made one after another lie side by side. The first block
// has small pages, so that a small description stays small.
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <vector>

#include "model/large_block.h"

template <typename T>
class Arena {
 public:
  Arena() = default;
  Arena(const Arena&) = delete;
  Arena& operator=(const Arena&) = delete;
  ~Arena() { Clear(); }

  T* New() {
    if (used_ == kPerBlock || blocks_.empty()) {
      void* block = AllocateLargeBlock(kLargeBlockBytes, !blocks_.empty());
      blocks_.push_back(static_cast<T*>(block));
      used_ = 0;
    }
    return new (blocks_.back() + used_++) T;
  }

  void Clear() {
    for (T* block : blocks_) {
      if (!std::is_trivially_destructible_v<T>) {
        const size_t made = block == blocks_.back() ? used_ : kPerBlock;
        for (size_t i = 0; i < made; ++i) block[i].~T();
      }
      FreeLargeBlock(block, kLargeBlockBytes);
    }
    blocks_.clear();
    used_ = 0;
  }

 private:
  static constexpr size_t kPerBlock = kLargeBlockBytes / sizeof(T);
  std::vector<T*> blocks_;
  size_t used_ = 0;
};
