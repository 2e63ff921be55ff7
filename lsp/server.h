// The language server: one process for every open document. It reads the
// client's byte stream, answers each request through its table of methods
// (one row a method), keeps the open documents, and publishes each
// document's diagnostics once its changes have paused, or before it
// answers a request about that document. Single-threaded: the caller
// feeds it input and calls it again at the time it asks for.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "lsp/documents.h"
#include "lsp/json_rpc.h"
#include "lsp/message_framing.h"

using Clock = std::chrono::steady_clock;

class Server;

// A failed request: the error response's code and message.
struct RequestError {
  int code;
  std::string message;
};

// One row of the table: a method, what it does, and what it adds to the
// capabilities that initialize announces (null: nothing).
struct Method {
  const char* name;
  bool request;  // answered, or a notification
  Json (*handle)(Server& server, const Json& params);
  Json (*capabilities)();
};

class Server {
 public:
  using Send = std::function<void(const std::string& framed)>;

  // send writes one framed message to the client. extra are the rows of
  // methods that live outside the server (the language features).
  explicit Server(Send send, std::vector<Method> extra = {});

  // The next bytes of the client's stream, received at now.
  void Receive(std::string_view bytes, Clock::time_point now);
  // When the next diagnostics are due, Clock::time_point::max() for none.
  Clock::time_point NextPublish() const;
  // Publishes the diagnostics that are due at now.
  void PublishDue(Clock::time_point now);

  // After the exit notification: the process ends with ExitStatus().
  bool exited() const { return exited_; }
  int ExitStatus() const { return shutdown_ ? 0 : 1; }
  // At the end of the input: whether it ended inside a message, and where.
  bool CutShort(CutShortMessage& message) const {
    return reader_.CutShort(message);
  }
  // The status for the end of the input without an exit notification.
  int EndOfInputStatus() const { return ExitStatus(); }

  // For the handlers.
  Encoding encoding() const { return encoding_; }
  Documents& documents() { return documents_; }
  // The open document params.textDocument.uri names, its due diagnostics
  // published first; null when it is not open.
  Document* RequestedDocument(const Json& params);
  void SendNotification(std::string_view method, Json params);

  // The methods a handler may throw RequestError from.
  Json Initialize(const Json& params);
  Json Shutdown(const Json&);
  Json Exit(const Json&);
  Json DidOpen(const Json& params);
  Json DidChange(const Json& params);
  Json DidClose(const Json& params);
  void DiagnosticsDue(const std::string& uri, Clock::time_point now);

 private:
  void Dispatch(Incoming& message, Clock::time_point now);
  void Answer(const Json& message);
  void Publish(Document& document);
  const Method* FindMethod(const std::string& name) const;

  Send send_;
  std::vector<Method> methods_;
  MessageReader reader_;
  Documents documents_;
  Encoding encoding_ = Encoding::kUtf16;
  bool initialized_ = false, shutdown_ = false, exited_ = false;
  Clock::time_point now_;
  // Requests read but not answered yet, and those among them cancelled.
  std::set<Json> queued_, cancelled_;
  // The documents whose diagnostics are to be published: the uri, when
  // its changes began to wait and when the last one came.
  struct Due {
    Clock::time_point first, last;
  };
  std::map<std::string, Due> due_;
};

// How long the diagnostics of a changed document wait for the next change,
// and at most after the first change that waits.
constexpr std::chrono::milliseconds kQuietTime{3}, kLongestWait{100};
