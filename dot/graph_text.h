// The text of a drawing as it is made: kept whole (for the simulator, which
// lays it out) or handed on to a stream a block at a time, so that a large
// drawing on standard output never stands whole in memory.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

class GraphText {
 public:
  // Keeps the whole text for Take when out is null, else writes it on out.
  explicit GraphText(FILE* out = nullptr) : out_(out) {}
  GraphText(const GraphText&) = delete;
  GraphText& operator=(const GraphText&) = delete;

  GraphText& operator+=(std::string_view piece) {
    text_.append(piece);
    if (out_ != nullptr && text_.size() >= kBlockBytes) Flush();
    return *this;
  }

  // Hands what is held to out (only when there is one); write errors stay
  // on out for its caller to find with ferror.
  void Flush();

  // The whole text; only when kept.
  std::string Take() { return std::move(text_); }

 private:
  static constexpr size_t kBlockBytes = size_t{64} << 10;
  FILE* out_;
  std::string text_;
};
