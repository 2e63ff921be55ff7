#include "lsp/json_rpc.h"

#include <cstdint>
#include <utility>

#include "base/utf8.h"

namespace {

// A body that is no UTF-8 throughout is read with each byte that is none
// kept as it is: before the parse, such a byte b becomes the code points
// kEscape, kByteBase + b (and kEscape itself two kEscapes); after it, the
// strings are turned back. (A kEscape that the body writes as a \u escape
// is taken for one of these.)
constexpr uint32_t kEscape = 0x10FFFD, kByteBase = 0x10FE00;

// The length of the UTF-8 sequence at text[at], ASCII too; 0 for none.
size_t SequenceAt(std::string_view text, size_t at, uint32_t& point) {
  if (at < text.size() && static_cast<uint8_t>(text[at]) < 0x80) {
    point = static_cast<uint8_t>(text[at]);
    return 1;
  }
  return at < text.size() ? DecodeUtf8(text, at, point) : 0;
}

void AppendUtf8(std::string& out, uint32_t point) {
  out += static_cast<char>(0xF0 | (point >> 18));
  out += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
  out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
  out += static_cast<char>(0x80 | (point & 0x3F));
}

// The body with its bytes that are no UTF-8 escaped; false when there are
// none (escaped is then left alone).
bool EscapeStrayBytes(std::string_view body, std::string& escaped) {
  size_t at = 0;
  uint32_t point = 0;
  size_t length = 0;
  while (at < body.size() && (length = SequenceAt(body, at, point)) > 0)
    at += length;
  if (at == body.size()) return false;
  at = 0;
  escaped.clear();
  while (at < body.size()) {
    length = SequenceAt(body, at, point);
    if (length == 0) {
      AppendUtf8(escaped, kEscape);
      AppendUtf8(escaped, kByteBase + static_cast<uint8_t>(body[at]));
      ++at;
      continue;
    }
    if (point == kEscape) AppendUtf8(escaped, kEscape);
    escaped.append(body.substr(at, length));
    at += length;
  }
  return true;
}

// Turns the escapes of EscapeStrayBytes in text back into its bytes.
void UnescapeString(std::string& text) {
  std::string out;
  out.reserve(text.size());
  uint32_t point = 0, next = 0;
  for (size_t at = 0; at < text.size();) {
    const size_t length = SequenceAt(text, at, point);
    if (length == 0) {
      // coverage: unreachable, a parse leaves UTF-8 only
      out += text[at++];
      continue;  // coverage: unreachable, after the line above
    }            // coverage: unreachable, after the line above
    if (point == kEscape && length == 4 &&
        SequenceAt(text, at + 4, next) == 4) {
      out += next == kEscape ? text.substr(at, 4)
                             : std::string(1, static_cast<char>(next & 0xFF));
      at += 8;
      continue;
    }
    out.append(text, at, length);
    at += length;
  }
  text = std::move(out);
}

void UnescapeStrings(Json& value) {
  if (value.is_string()) {
    UnescapeString(value.get_ref<std::string&>());
  } else if (value.is_structured()) {
    for (Json& item : value) UnescapeStrings(item);
  }
}

// The body as JSON; discarded when it is none.
Json ParseBody(std::string_view body) {
  std::string escaped;
  if (!EscapeStrayBytes(body, escaped))
    return Json::parse(body.begin(), body.end(), nullptr, false);
  Json message = Json::parse(escaped, nullptr, false);
  if (!message.is_discarded()) UnescapeStrings(message);
  return message;
}

}  // namespace

Incoming ReadIncoming(std::string_view body) {
  Incoming in;
  Json message = ParseBody(body);
  if (message.is_discarded()) {
    in.errorCode = rpc::kParseError;
    in.error = "the message is not JSON";
    return in;
  }
  in.errorCode = rpc::kInvalidRequest;
  if (!message.is_object()) {
    in.error = "the message is not a JSON object";
    return in;
  }
  const auto id = message.find("id");
  if (id != message.end() &&
      (id->is_string() || id->is_number_integer() || id->is_null()))
    in.id = *id;
  const auto version = message.find("jsonrpc");
  if (version == message.end() || *version != "2.0") {
    in.error = "jsonrpc is not \"2.0\"";
    return in;
  }
  if (id != message.end() && !id->is_string() && !id->is_number_integer()) {
    in.error = "id is neither a string nor an integer";
    return in;
  }
  const auto method = message.find("method");
  if (method == message.end()) {
    if (message.contains("result") || message.contains("error")) {
      in.kind = Incoming::kResponse;
      in.errorCode = message.contains("error") ? rpc::kRequestFailed : 0;
      return in;
    }
    in.error = "the message has no method";
    return in;
  }
  if (!method->is_string()) {
    in.error = "method is not a string";
    return in;
  }
  const auto params = message.find("params");
  // A null params, which some clients send with shutdown and exit, is
  // taken for none.
  if (params != message.end() && !params->is_null()) {
    if (!params->is_object() && !params->is_array()) {
      in.errorCode = rpc::kInvalidParams;
      in.error = "params is neither an object nor an array";
      return in;
    }
    in.params = std::move(*params);
  }
  in.method = method->get<std::string>();
  in.kind = id != message.end() ? Incoming::kRequest : Incoming::kNotification;
  in.errorCode = 0;
  return in;
}

Json ResultMessage(const Json& id, Json result) {
  return {{"jsonrpc", "2.0"}, {"id", id}, {"result", std::move(result)}};
}

std::string ResultMessageText(const Json& id, std::string_view result) {
  std::string body =
      "{\"id\":" + WriteBody(id) + ",\"jsonrpc\":\"2.0\",\"result\":";
  body += result;
  body += '}';
  return body;
}

Json ErrorMessage(const Json& id, int code, std::string_view message) {
  return {{"jsonrpc", "2.0"},
          {"id", id},
          {"error", {{"code", code}, {"message", std::string(message)}}}};
}

Json NotificationMessage(std::string_view method, Json params) {
  return {{"jsonrpc", "2.0"},
          {"method", std::string(method)},
          {"params", std::move(params)}};
}

std::string WriteBody(const Json& message) {
  return message.dump(-1, ' ', false, Json::error_handler_t::replace);
}
