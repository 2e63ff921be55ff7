// One span of addresses per kind of record, reserved at the first use and
// filled from its start, so that a record is named by a 32-bit offset from
// the span's base: records that link to each other by such numbers are half
// the size of records that hold pointers, and more of them fit the caches.
#pragma once

#include <cstddef>

class RecordSpace {
 public:
  // unit: the size in bytes that one step of an offset stands for, the size
  // of one record; offset 0 is never handed out, so that it can stand for
  // none.
  // coverage: unreachable, constant-initialized: the compiler runs it
  constexpr explicit RecordSpace(size_t unit) : unit_(unit) {}
  RecordSpace(const RecordSpace&) = delete;
  RecordSpace& operator=(const RecordSpace&) = delete;

  // Returns zero-filled memory for bytes (a multiple of the unit) right
  // behind the last record; throws std::bad_alloc, as new does, when the
  // span or the system has no more.
  void* Allocate(size_t bytes) {
    if (committed_ < used_ + bytes) Commit(bytes);
    void* record = base_ + used_;
    used_ += bytes;
    return record;
  }

  // Forgets every record and returns their memory to the system.
  void Clear();

  // Where the span begins; valid once something was allocated.
  char* base() const { return base_; }

 private:
  void Commit(size_t bytes);

  size_t unit_;
  size_t span_ = 0;  // the bytes reserved
  char* base_ = nullptr;
  size_t used_ = 0;
  size_t committed_ = 0;
};
