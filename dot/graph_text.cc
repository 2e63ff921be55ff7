/*
 * Hands the held text to the stream and empties it; kept text waits for Take.
 */
#include "dot/graph_text.h"

void GraphText::Flush() {
  if (out_ == nullptr) return;
  std::fwrite(text_.data(), 1, text_.size(), out_);
  text_.clear();
}
