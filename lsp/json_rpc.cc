#include "lsp/json_rpc.h"

#include <utility>

Incoming ReadIncoming(std::string_view body) {
  Incoming in;
  Json message = Json::parse(body.begin(), body.end(), nullptr, false);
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
