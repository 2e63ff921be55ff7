#include "lsp/document_symbols.h"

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

void AppendPosition(std::string& out, LinePosition at) {
  out += "{\"character\":";
  out += std::to_string(at.character);
  out += ",\"line\":";
  out += std::to_string(at.line);
  out += '}';
}

void AppendRange(std::string& out, const LineIndex& lines, TextSpan span,
                 Encoding encoding) {
  out += "{\"end\":";
  AppendPosition(out, lines.Position(lines.PointOffset(span.end), encoding));
  out += ",\"start\":";
  AppendPosition(out, lines.Position(lines.PointOffset(span.start), encoding));
  out += '}';
}

void AppendItems(std::string& out, const std::vector<OutlineItem>& items,
                 const LineIndex& lines, Encoding encoding);

// The members in the order nlohmann/json writes an object's.
void AppendItem(std::string& out, const OutlineItem& item,
                const LineIndex& lines, Encoding encoding) {
  out += "{\"children\":";
  AppendItems(out, item.children, lines, encoding);
  if (!item.detail.empty()) {
    out += ",\"detail\":";
    AppendString(out, item.detail);
  }
  out += ",\"kind\":";
  out += std::to_string(item.kind);
  out += ",\"name\":";
  AppendString(out, item.name);
  out += ",\"range\":";
  AppendRange(out, lines, item.range, encoding);
  out += ",\"selectionRange\":";
  AppendRange(out, lines, item.selection, encoding);
  out += '}';
}

void AppendItems(std::string& out, const std::vector<OutlineItem>& items,
                 const LineIndex& lines, Encoding encoding) {
  out += '[';
  for (size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += ',';
    AppendItem(out, items[i], lines, encoding);
  }
  out += ']';
}

}  // namespace

std::string DocumentSymbolsText(const std::vector<OutlineItem>& items,
                                const LineIndex& lines, Encoding encoding) {
  std::string out;
  AppendItems(out, items, lines, encoding);
  return out;
}
