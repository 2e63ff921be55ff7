// A text written in memory through the writer's templates (writer/emit.h):
// each piece copied into room made ahead, a large step at a time.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

class TextSink {
 public:
  void Put(std::string_view piece) {
    if (text_.size() - used_ < piece.size()) Grow(piece.size());
    std::memcpy(&text_[used_], piece.data(), piece.size());
    used_ += piece.size();
  }

  // Makes room for bytes more, so that a text of about that size is
  // written without growing.
  void Reserve(size_t bytes) {
    if (text_.size() - used_ < bytes) text_.resize(used_ + bytes);
  }

  // The text written; the sink is empty after it.
  std::string Take() {
    text_.resize(used_);
    used_ = 0;
    return std::move(text_);
  }

 private:
  void Grow(size_t more) {
    text_.resize(
        std::max(text_.size() + text_.size() / 2, used_ + more + 4096));
  }

  std::string text_;
  size_t used_ = 0;
};
