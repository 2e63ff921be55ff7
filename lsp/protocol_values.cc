/*
 * Reads and writes the protocol's small JSON values. Reading checks the shape and clamps the
 * numbers into int. Writing turns byte offsets, or TextSpans through their byte offsets, into
 * protocol positions by way of the LineIndex in the negotiated encoding.
 */
#include "lsp/protocol_values.h"

bool ReadPosition(const Json& json, LinePosition& at) {
  if (!json.is_object()) return false;
  const auto line = json.find("line"), character = json.find("character");
  if (line == json.end() || character == json.end() ||
      !line->is_number_integer() || !character->is_number_integer())
    return false;
  // Beyond an int: as far as an int reaches (the end of the line or text).
  const auto clamp = [](const Json& n) {
    // Unsigned values above INT32_MAX are capped, and the others fit in an int.
    if (n.is_number_unsigned())
      return n.get<uint64_t>() > INT32_MAX ? INT32_MAX : n.get<int>();
    // Signed values are clamped both ways: -5 reads as 0, and 3000000000 reads as INT32_MAX.
    const int64_t value = n.get<int64_t>();
    return value > INT32_MAX ? INT32_MAX
           : value < 0       ? 0
                             : static_cast<int>(value);
  };
  at = {clamp(*line), clamp(*character)};
  return true;
}

bool ReadRange(const Json& json, LinePosition& start, LinePosition& end) {
  // contains is tested first, so the const [] only looks up members that exist. start may already
  // be written when end is then rejected.
  return json.is_object() && json.contains("start") && json.contains("end") &&
         ReadPosition(json["start"], start) && ReadPosition(json["end"], end);
}

Json PositionJson(LinePosition at) {
  return {{"line", at.line}, {"character", at.character}};
}

Json RangeJson(const LineIndex& lines, size_t begin, size_t end,
               Encoding encoding) {
  return {{"start", PositionJson(lines.Position(begin, encoding))},
          {"end", PositionJson(lines.Position(end, encoding))}};
}

Json SpanJson(const LineIndex& lines, TextSpan span, Encoding encoding) {
  // TextPoints count lines between "\n"s only, so they go to byte offsets through the newline
  // table before the protocol's lines are applied.
  return RangeJson(lines, lines.PointOffset(span.start),
                   lines.PointOffset(span.end), encoding);
}

Json EditJson(const LineIndex& lines, size_t begin, size_t end,
              const std::string& text, Encoding encoding) {
  return {{"range", RangeJson(lines, begin, end, encoding)}, {"newText", text}};
}

const std::string* StringMember(const Json& object, const char* name) {
  if (!object.is_object()) return nullptr;
  const auto found = object.find(name);
  if (found == object.end() || !found->is_string()) return nullptr;
  // The pointer refers into object, so it stays valid only while that member is neither changed
  // nor destroyed.
  return &found->get_ref<const std::string&>();
}
