// JSON-RPC 2.0 as the protocol uses it: what an incoming message is, and
// the responses, errors and notifications the server sends.
#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

using Json = nlohmann::json;

namespace rpc {

constexpr int kParseError = -32700;
constexpr int kInvalidRequest = -32600;
constexpr int kMethodNotFound = -32601;
constexpr int kInvalidParams = -32602;
constexpr int kInternalError = -32603;
constexpr int kServerNotInitialized = -32002;
constexpr int kRequestFailed = -32803;
constexpr int kRequestCancelled = -32800;

}  // namespace rpc

struct Incoming {
  enum Kind {
    kRequest,       // method, params and id
    kNotification,  // method and params
    kResponse,      // an answer to a request of ours: id, and errorCode
                    // not 0 when it is an error
    kInvalid,       // error says why; id is the request's when it has one
  };
  Kind kind = kInvalid;
  Json id;  // null when none (or unreadable)
  std::string method;
  Json params;  // null when absent
  int errorCode = 0;
  std::string error;
};

// Reads one message body: kInvalid with kParseError for bytes that are no
// JSON, kInvalidRequest for JSON that is no message.
Incoming ReadIncoming(std::string_view body);

Json ResultMessage(const Json& id, Json result);
// The body of a response whose result is the JSON text result, written as
// WriteBody writes ResultMessage's.
std::string ResultMessageText(const Json& id, std::string_view result);
Json ErrorMessage(const Json& id, int code, std::string_view message);
Json NotificationMessage(std::string_view method, Json params);

// The body of a message as sent: JSON with invalid UTF-8 replaced, never
// throwing.
std::string WriteBody(const Json& message);
