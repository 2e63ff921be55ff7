// Numbers for the names of a description (one interned Name for each text,
// model/model.h), in the order they are first asked for: an open-addressed
// table, cheap enough for the lookups the rows, the tour and the stand-ins
// make for every transition.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct Name;

class NameNumbers {
 public:
  static constexpr size_t kNoNumber = SIZE_MAX;

  // The number of name; a new name gets the next one, size() before.
  size_t Of(const Name* name) {
    if (2 * (count_ + 1) > slots_.size()) Grow();
    Slot& slot = SlotOf(name);
    if (slot.name == nullptr) slot = {name, count_++};
    return slot.number;
  }

  // The number of name, kNoNumber when it has none.
  size_t Find(const Name* name) const {
    if (slots_.empty()) return kNoNumber;
    const Slot& slot = const_cast<NameNumbers*>(this)->SlotOf(name);
    return slot.name == nullptr ? kNoNumber : slot.number;
  }

  // How many names have a number.
  size_t size() const { return count_; }

 private:
  struct Slot {
    const Name* name;
    size_t number;
  };

  // The slot that holds name, or the empty one where it would go.
  Slot& SlotOf(const Name* name) {
    const size_t mask = slots_.size() - 1;
    size_t at = size_t((reinterpret_cast<uintptr_t>(name) >> 3) *
                           uint64_t{0x9E3779B97F4A7C15} >>
                       20) &
                mask;
    while (slots_[at].name != name && slots_[at].name != nullptr)
      at = (at + 1) & mask;
    return slots_[at];
  }

  void Grow() {
    std::vector<Slot> old(slots_.empty() ? 16 : 2 * slots_.size(),
                          Slot{nullptr, 0});
    old.swap(slots_);
    for (const Slot& slot : old)
      if (slot.name != nullptr) SlotOf(slot.name) = slot;
  }

  std::vector<Slot> slots_;
  size_t count_ = 0;
};
