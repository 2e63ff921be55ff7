// A text written in memory through the writer's templates (writer/emit.h).
#pragma once

#include <string>
#include <string_view>

struct TextSink {
  std::string text;
  void Put(std::string_view piece) { text.append(piece); }
};
