#include "lsp/document_symbols.h"

#include <charconv>

#include "lsp/json_rpc.h"

namespace {

// A string as a JSON string: names and details are mostly plain ASCII,
// written as they are; anything else as nlohmann/json escapes it.
void AppendString(std::string& out, const std::string& text) {
  for (unsigned char c : text) {
    if (c < 0x20 || c >= 0x80 || c == '"' || c == '\\') {
      out += WriteBody(Json(text));
      return;
    }
  }
  out += '"';
  out += text;
  out += '"';
}

void AppendNumber(std::string& out, int number) {
  char digits[16];
  const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
  out.append(digits, end);
}

void AppendPosition(std::string& out, LinePosition at) {
  out += "{\"character\":";
  AppendNumber(out, at.character);
  out += ",\"line\":";
  AppendNumber(out, at.line);
  out += '}';
}

// The places of one text in the client's encoding. In a text of ASCII
// bytes without a carriage return a point's line and byte are already its
// position in every encoding.
class Places {
 public:
  Places(const LineIndex& lines, Encoding encoding)
      : lines_(lines), encoding_(encoding), plain_(IsPlain(lines.text())) {}

  LinePosition Of(TextPoint at) const {
    if (plain_) return {at.line, at.byte};
    return lines_.Position(lines_.PointOffset(at), encoding_);
  }

 private:
  static bool IsPlain(std::string_view text) {
    unsigned char any = 0;
    for (unsigned char c : text) any |= c & 0x80;
    return any == 0 && text.find('\r') == std::string_view::npos;
  }
  const LineIndex& lines_;
  Encoding encoding_;
  bool plain_;
};

void AppendRange(std::string& out, const Places& places, TextSpan span) {
  out += "{\"end\":";
  AppendPosition(out, places.Of(span.end));
  out += ",\"start\":";
  AppendPosition(out, places.Of(span.start));
  out += '}';
}

void AppendItems(std::string& out, const std::vector<OutlineItem>& items,
                 const Places& places);

// The members in the order nlohmann/json writes an object's.
void AppendItem(std::string& out, const OutlineItem& item,
                const Places& places) {
  out += "{\"children\":";
  AppendItems(out, item.children, places);
  if (!item.detail.empty()) {
    out += ",\"detail\":";
    AppendString(out, item.detail);
  }
  out += ",\"kind\":";
  AppendNumber(out, item.kind);
  out += ",\"name\":";
  AppendString(out, item.name);
  out += ",\"range\":";
  AppendRange(out, places, item.range);
  out += ",\"selectionRange\":";
  AppendRange(out, places, item.selection);
  out += '}';
}

void AppendItems(std::string& out, const std::vector<OutlineItem>& items,
                 const Places& places) {
  out += '[';
  for (size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += ',';
    AppendItem(out, items[i], places);
  }
  out += ']';
}

}  // namespace

std::string DocumentSymbolsText(const std::vector<OutlineItem>& items,
                                const LineIndex& lines, Encoding encoding) {
  std::string out;
  // About 300 bytes an item, with its children.
  size_t count = items.size();
  for (const OutlineItem& item : items) count += item.children.size();
  out.reserve(count * 320);
  AppendItems(out, items, Places(lines, encoding));
  return out;
}
