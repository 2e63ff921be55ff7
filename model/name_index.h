// Finds the interned Name of a text, in one probe in the common case: open
// addressing with linear probing over a table at most half full. A slot is
// 8 bytes, the name's Ref and 32 bits of its hash, so that a probe reads a
// Name only when the hashes agree and eight slots share a cache line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <string_view>

#include "model/large_block.h"
#include "model/model.h"

class NameIndex {
 public:
  struct Slot {
    Ref<Name> name;
    uint32_t hash;
  };

  // A table that the system refuses before main, where nothing could report
  // it, is asked for again by the Clear that every run begins with.
  NameIndex() {
    try {
      Clear();
    } catch (const std::bad_alloc&) {
    }
  }
  NameIndex(const NameIndex&) = delete;
  NameIndex& operator=(const NameIndex&) = delete;
  // coverage: unreachable, at exit only, after the profile is written
  ~NameIndex() { Release(); }

  // The slot holding the Name of text, or the empty slot where it belongs.
  Slot& Find(std::string_view text, uint32_t hash) {
    for (size_t i = hash & mask_;; i = (i + 1) & mask_) {
      Slot& slot = slots_[i];
      const Name* name = slot.name;
      if (name == nullptr) return slot;
      if (slot.hash == hash && NameText(name) == text) return slot;
    }
  }

  // The slot that Find starts at, for a reader to ask for ahead.
  const Slot* FirstSlot(uint32_t hash) const { return &slots_[hash & mask_]; }

  // The Name that Find would compare first with a text of that hash, for a
  // reader to ask for ahead: that of the first slot with the hash among
  // those from the first one up to an empty one or the end of their cache
  // line; none if there is none. Reads only the slots.
  const Name* Candidate(uint32_t hash) const {
    constexpr size_t kSlotsPerLine = 64 / sizeof(Slot);
    size_t i = hash & mask_;
    const size_t end = (i | (kSlotsPerLine - 1)) + 1;
    for (; i != end && !Empty(slots_[i]); ++i)
      if (slots_[i].hash == hash) return slots_[i].name;
    return nullptr;
  }

  // Fills the empty slot that Find returned, which may move every slot.
  void Fill(Slot& slot, Name* name, uint32_t hash) {
    slot = Slot{name, hash};
    if (++count_ * 2 > mask_ + 1) Rebuild((mask_ + 1) * 2);
  }

  // Forgets every Name.
  void Clear() {
    Release();
    Allocate(kInitialSlots);
  }

 private:
  static constexpr size_t kInitialSlots = 1024;  // a power of two

  static size_t Bytes(size_t slots) { return slots * sizeof(Slot); }

  static bool Empty(const Slot& slot) { return slot.name == nullptr; }

  void Allocate(size_t slots) {
    // Zero-filled memory is a table of empty slots.
    slots_ = static_cast<Slot*>(
        AllocateLargeBlock(Bytes(slots), Bytes(slots) >= kLargeBlockBytes));
    mask_ = slots - 1;
    count_ = 0;
  }

  void Release() {
    if (slots_ != nullptr) FreeLargeBlock(slots_, Bytes(mask_ + 1));
    slots_ = nullptr;
  }

  void Rebuild(size_t slots) {
    Slot* old = slots_;
    const size_t oldSlots = mask_ + 1, count = count_;
    Allocate(slots);
    count_ = count;
    for (size_t i = 0; i < oldSlots; ++i) {
      if (Empty(old[i])) continue;
      size_t at = old[i].hash & mask_;
      while (!Empty(slots_[at])) at = (at + 1) & mask_;
      slots_[at] = old[i];
    }
    FreeLargeBlock(old, Bytes(oldSlots));
  }

  Slot* slots_ = nullptr;
  size_t mask_ = 0;
  size_t count_ = 0;
};
