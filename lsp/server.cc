/*
 * Turns the client's byte stream into answered requests and published diagnostics. Receive has
 * ReadMessages split the bytes into queued messages, noting request ids and cancellations, then
 * hands each to Dispatch, which checks the lifecycle state and runs a row of the method table,
 * turning thrown errors into error responses. Document notifications mark a document's diagnostics
 * due; PublishDue, called at NextPublish's time, either republishes a reading of the current text
 * or gives the text to the worker, and TakeReadings publishes what the worker finished. running_,
 * runningId_ and cancelled_ let CheckCancelled stop a long request partway through, and the
 * progress state reports readings that take long.
 */
#include "lsp/server.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <thread>
#include <utility>

#include "lsp/code_actions.h"
#include "lsp/diagnostics.h"
#include "lsp/file_uris.h"
#include "lsp/formatting.h"
#include "lsp/protocol_values.h"

#ifndef FSMGEN_VERSION
// Used only as the serverInfo version that initialize returns.
#define FSMGEN_VERSION "unknown"
#endif

namespace {

// Throws kInvalidParams when object is not an object or lacks the member; the reference returned
// points into object and lives only as long as it does.
const Json& Member(const Json& object, const char* name) {
  if (!object.is_object() || !object.contains(name))
    throw RequestError{rpc::kInvalidParams,
                       std::string("missing parameter ") + name};
  return object.at(name);
}

// A null from StringMember becomes kInvalidParams; like Member, the result refers into object.
const std::string& StringParam(const Json& object, const char* name) {
  const std::string* value = StringMember(object, name);
  if (value == nullptr)
    throw RequestError{rpc::kInvalidParams,
                       std::string("parameter ") + name + " is not a string"};
  return *value;
}

// A missing member gets Member's "missing parameter" error; a present non-integer, such as 1.5 or
// "3", gets "is not an integer".
int IntParam(const Json& object, const char* name) {
  const Json& value = Member(object, name);
  if (!value.is_number_integer())
    throw RequestError{rpc::kInvalidParams,
                       std::string("parameter ") + name + " is not an integer"};
  return value.get<int>();
}

// Either a missing textDocument or a missing or non-string uri throws kInvalidParams.
const std::string& DocumentUri(const Json& params) {
  return StringParam(Member(params, "textDocument"), "uri");
}

// Takes the first of the client's positionEncodings that the server knows, in the client's order:
// ["utf-32", "utf-8"] gives utf-32. An absent or non-array list, or one with no known kind, falls
// back to utf-16.
Encoding ChooseEncoding(const Json& params, std::string& name) {
  const Json* offered = nullptr;
  if (params.is_object()) {
    const Json general =
        params.value("/capabilities/general"_json_pointer, Json::object());
    if (general.is_object() && general.contains("positionEncodings"))
      offered = &general.at("positionEncodings");
    if (offered != nullptr && offered->is_array()) {
      for (const Json& kind : *offered) {
        // The comma operator sets name first, then returns the encoding.
        if (kind == "utf-8") return name = "utf-8", Encoding::kUtf8;
        if (kind == "utf-16") return name = "utf-16", Encoding::kUtf16;
        if (kind == "utf-32") return name = "utf-32", Encoding::kUtf32;
      }
    }
  }
  name = "utf-16";
  return Encoding::kUtf16;
}

// An unopened document gets a null result rather than an error. The reader lock is held for the
// whole formatting, and cancellation is checked both before and after it, so a request cancelled
// meanwhile is answered as cancelled instead of with edits.
Json Formatting(Server& server, const Json& params) {
  Document* document = server.RequestedDocument(params);
  if (document == nullptr) return nullptr;
  Json edits;
  std::string error;
  const auto reader = server.LockReader();
  server.CheckCancelled();
  const bool formatted =
      FormattingEdits(document->lines(), server.encoding(), edits, error);
  server.CheckCancelled();
  if (!formatted)
    throw RequestError{rpc::kRequestFailed,
                       "the description does not parse: " + error};
  return edits;
}

// The fix-its' edits must fit the current text: so must their reading.
Json CodeActions(Server& server, const Json& params) {
  // true: the reading must be of the current text and is made now when the latest is older.
  const auto reading = server.RequestedReading(params, true);
  if (reading == nullptr) return nullptr;
  LinePosition start, end;
  if (!ReadRange(Member(params, "range"), start, end))
    throw RequestError{rpc::kInvalidParams, "range is not a range"};
  const LineIndex& lines = reading->lines;
  // The client's positions are turned into byte offsets using the encoding that initialize chose.
  return QuickFixes(reading->uri, reading->findings, *reading->index, lines,
                    lines.Offset(start, server.encoding()),
                    lines.Offset(end, server.encoding()), server.encoding());
}

// The paths of the folders of initialize's params: each of
// workspaceFolders, else rootUri; file: uris only.
std::vector<std::string> WorkspaceFolders(const Json& params) {
  // A workspaceFolders array wins even when it is empty, so rootUri is then ignored; only a
  // missing or non-array workspaceFolders falls back to rootUri. A missing uri, or one that PathOf
  // turns into "", adds nothing.
  std::vector<std::string> folders;
  const auto add = [&](const std::string* uri) {
    const std::string path = uri == nullptr ? "" : PathOf(*uri);
    if (!path.empty()) folders.push_back(path);
  };
  const auto listed = params.find("workspaceFolders");
  if (listed != params.end() && listed->is_array()) {
    for (const Json& folder : *listed) add(StringMember(folder, "uri"));
  } else {
    add(StringMember(params, "rootUri"));
  }
  return folders;
}

// Accepts a method and does nothing; its null is the result when the row is a request.
Json Nothing(Server&, const Json&) { return nullptr; }

// The methods of the server itself, one row each.
const Method kMethods[] = {
    {"initialize", true,
     [](Server& s, const Json& p) { return s.Initialize(p); }, nullptr},
    {"initialized", false, Nothing, nullptr},
    {"shutdown", true, [](Server& s, const Json& p) { return s.Shutdown(p); },
     nullptr},
    {"exit", false, [](Server& s, const Json& p) { return s.Exit(p); },
     nullptr},
    {"$/cancelRequest", false, Nothing, nullptr},
    {"$/setTrace", false, Nothing, nullptr},
    {"workspace/didChangeConfiguration", false, Nothing, nullptr},
    {"textDocument/didOpen", false,
     [](Server& s, const Json& p) { return s.DidOpen(p); }, nullptr},
    {"textDocument/didChange", false,
     [](Server& s, const Json& p) { return s.DidChange(p); }, nullptr},
    {"textDocument/didSave", false, Nothing, nullptr},
    {"textDocument/didClose", false,
     [](Server& s, const Json& p) { return s.DidClose(p); }, nullptr},
    {"textDocument/formatting", true, Formatting,
     [] {
       // Each capabilities function is merged into initialize's capabilities with Json::update.
       return Json{{"documentFormattingProvider", true}};
     }},
    {"textDocument/codeAction", true, CodeActions,
     [] {
       return Json{{"codeActionProvider", {{"codeActionKinds", {"quickfix"}}}}};
     }},
};

}  // namespace

// The built-in rows come first, so FindMethod, which returns the first row with a matching name,
// picks a built-in over an extra row of the same name.
Server::Server(Send send, std::vector<Method> extra, bool threaded)
    : send_(std::move(send)),
      methods_(std::begin(kMethods), std::end(kMethods)),
      worker_(threaded) {
  methods_.insert(methods_.end(), extra.begin(), extra.end());
}

const Method* Server::FindMethod(const std::string& name) const {
  for (const Method& method : methods_)
    if (name == method.name) return &method;
  return nullptr;
}

// Every reply goes out as one framed message through send_.
void Server::Answer(const Json& message) {
  send_(FrameMessage(WriteBody(message)));
}

void Server::SendNotification(std::string_view method, Json params) {
  Answer(NotificationMessage(method, std::move(params)));
}

// All complete messages are queued before any is dispatched. Dispatching stops at exit, and what
// remains queued is never answered. now_ is what DidOpen and DidChange stamp as the time
// diagnostics became due.
void Server::Receive(std::string_view bytes, Clock::time_point now) {
  now_ = now;
  ReadMessages(bytes);
  while (!pending_.empty() && !exited_) {
    Incoming message = std::move(pending_.front());
    pending_.pop_front();
    Dispatch(message, now);
  }
}

void Server::ReadMessages(std::string_view bytes) {
  try {
    // When feeding runs out of memory, the reader is reset and its buffered bytes are dropped; one
    // internal error with a null id is answered at once.
    reader_.Feed(bytes);
  } catch (const std::bad_alloc&) {
    reader_ = MessageReader();
    Answer(ErrorMessage(nullptr, rpc::kInternalError, "out of memory"));
    return;
  }
  // Everything complete is read first, so that a cancellation that came
  // with its request is seen before the request is answered.
  std::deque<Incoming>& messages = pending_;
  FramedMessage framed;
  try {
    while (!exited_ && reader_.Next(framed)) {
      // A framing fault is queued as an error to be answered in its turn: a bad header gets a
      // parse error, any other fault gets an invalid request error.
      if (framed.kind != FramedMessage::kBody) {
        Incoming fault;
        fault.errorCode = framed.kind == FramedMessage::kBadHeader
                              ? rpc::kParseError
                              : rpc::kInvalidRequest;
        fault.error = framed.error;
        messages.push_back(std::move(fault));
        continue;
      }
      Incoming message;
      try {
        message = ReadIncoming(framed.body);
      } catch (const std::bad_alloc&) {
        // The one message is lost; the others are read on.
        message = Incoming();
        message.errorCode = rpc::kInternalError;
        message.error = "out of memory";
      }
      // Releases the body's storage before the next message is read.
      framed.body = std::string();
      // Request ids are tracked until dispatch, so that a cancellation can tell whether it names a
      // live request.
      if (message.kind == Incoming::kRequest) queued_.insert(message.id);
      // A cancellation is recorded only for a request still queued or the one now running, so ids
      // that are unknown or already answered never collect in cancelled_.
      if (message.kind == Incoming::kNotification &&
          message.method == "$/cancelRequest" && message.params.is_object() &&
          message.params.contains("id") &&
          (queued_.count(message.params.at("id")) > 0 ||
           (running_ && message.params.at("id") == runningId_)))
        cancelled_.insert(message.params.at("id"));
      messages.push_back(std::move(message));
    }
  } catch (const std::bad_alloc&) {
    // The bytes read but not yet taken apart are lost with the message
    // that did not fit; those taken apart are answered.
    reader_ = MessageReader();
    Incoming fault;
    fault.errorCode = rpc::kInternalError;
    fault.error = "out of memory";
    messages.push_back(std::move(fault));
  }
}

// Does nothing for notifications, since running_ is set only for requests. Polled input goes
// through ReadMessages, so a cancel found here is recorded and any new messages are queued for
// Receive's loop.
void Server::CheckCancelled() {
  if (!running_) return;
  if (poll_) {
    const std::string bytes = poll_();
    if (!bytes.empty()) ReadMessages(bytes);
  }
  if (cancelled_.count(runningId_) > 0)
    throw RequestError{rpc::kRequestCancelled, "the request was cancelled"};
}

// Tries the lock every millisecond instead of blocking, so a cancellation that arrives while
// waiting throws out of the request; the unowned lock then releases nothing.
std::unique_lock<std::recursive_mutex> Server::LockReader() {
  std::unique_lock<std::recursive_mutex> reader(ReaderLock(), std::try_to_lock);
  while (!reader.owns_lock()) {
    CheckCancelled();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    reader.try_lock();
  }
  return reader;
}

// The checks run in a set order. Responses go to progress tracking, and invalid messages get their
// error. A request cancelled before it ran is answered as cancelled without running. Notifications
// that are unknown, come before initialize or come after shutdown are dropped, except exit.
// Requests are refused after shutdown, and before initialize unless they are initialize. An
// unknown method or a request/notification mismatch gets method-not-found only when it is a
// request.
void Server::Dispatch(Incoming& message, Clock::time_point now) {
  if (message.kind == Incoming::kResponse) {
    ProgressAnswered(message);
    return;
  }
  if (message.kind == Incoming::kInvalid) {
    Answer(ErrorMessage(message.id, message.errorCode, message.error));
    return;
  }
  const bool request = message.kind == Incoming::kRequest;
  if (request) {
    queued_.erase(message.id);
    if (cancelled_.erase(message.id) > 0) {
      Answer(ErrorMessage(message.id, rpc::kRequestCancelled,
                          "the request was cancelled"));
      return;
    }
  }
  const Method* method = FindMethod(message.method);
  if (!request && message.method != "exit" &&
      (!initialized_ || shutdown_ || method == nullptr))
    return;  // a notification out of place, or unknown: dropped
  if (request && shutdown_) {
    Answer(ErrorMessage(message.id, rpc::kInvalidRequest,
                        "the server is shut down"));
    return;
  }
  if (request && !initialized_ && message.method != "initialize") {
    Answer(ErrorMessage(message.id, rpc::kServerNotInitialized,
                        "the server is not initialized"));
    return;
  }
  if (method == nullptr || method->request != request) {
    if (request)
      Answer(ErrorMessage(message.id, rpc::kMethodNotFound,
                          "no method " + message.method));
    return;
  }
  now_ = now;
  // The request runs: a cancellation read meanwhile stops it at its next
  // step.
  struct Running {
    Server& server;
    Running(Server& s, const Json& id, bool request) : server(s) {
      server.running_ = request;
      server.runningId_ = id;
    }
    ~Running() {
      server.running_ = false;
      server.cancelled_.erase(server.runningId_);
    }
  } running(*this, message.id, request);
  try {
    // A text handler's result is already JSON text and is framed directly, without building a Json
    // value.
    if (method->handleText != nullptr) {
      const std::string text = method->handleText(*this, message.params);
      if (request) send_(FrameMessage(ResultMessageText(message.id, text)));
      return;
    }
    Json result = method->handle(*this, message.params);
    if (request) Answer(ResultMessage(message.id, std::move(result)));
    return;
  } catch (const RequestError& error) {
    if (request) Answer(ErrorMessage(message.id, error.code, error.message));
  } catch (const Json::exception& error) {
    if (request)
      Answer(ErrorMessage(message.id, rpc::kInvalidParams, error.what()));
  } catch (const std::bad_alloc&) {
    if (request)
      Answer(ErrorMessage(message.id, rpc::kInternalError, "out of memory"));
  }
}

// A second initialize reaches this point, because Dispatch lets it through once initialized_ is
// set, and is refused here. initialized_ is set only after the capabilities are built, so a throw
// leaves the server uninitialized.
Json Server::Initialize(const Json& params) {
  if (initialized_)
    throw RequestError{rpc::kInvalidRequest, "initialize was sent before"};
  std::string encodingName;
  encoding_ = ChooseEncoding(params, encodingName);
  workspaceFolders_ = WorkspaceFolders(params);
  progress_ = params.is_object() &&
              params.value("/capabilities/window/workDoneProgress"_json_pointer,
                           false) == true;
  tokensRefresh_ =
      params.is_object() &&
      params.value(
          "/capabilities/workspace/semanticTokens/refreshSupport"_json_pointer,
          false) == true;
  // change 2 asks the client for incremental edits, which Document::Change applies; saves carry no
  // text.
  Json capabilities = {{"positionEncoding", encodingName},
                       {"textDocumentSync",
                        {{"openClose", true},
                         {"change", 2},
                         {"save", {{"includeText", false}}}}}};
  for (const Method& method : methods_)
    if (method.capabilities != nullptr)
      capabilities.update(method.capabilities());
  initialized_ = true;
  return {
      {"capabilities", std::move(capabilities)},
      {"serverInfo", {{"name", "fsmgen-lsp"}, {"version", FSMGEN_VERSION}}}};
}

// Pending diagnostics are dropped; from now on Dispatch refuses requests and Publish sends
// nothing.
Json Server::Shutdown(const Json&) {
  shutdown_ = true;
  due_.clear();
  return nullptr;
}

// Receive's loop sees exited_ and stops dispatching.
Json Server::Exit(const Json&) {
  exited_ = true;
  return nullptr;
}

// Opening marks diagnostics due at once, so they appear after the quiet time.
Json Server::DidOpen(const Json& params) {
  const Json& item = Member(params, "textDocument");
  const std::string& uri = StringParam(item, "uri");
  const std::string& text = StringParam(item, "text");
  documents_.Open(uri, text, IntParam(item, "version"));
  DiagnosticsDue(uri, now_);
  return nullptr;
}

// A change to an unopened uri is ignored. A failed change throws, but since didChange is a
// notification Dispatch sends no error.
Json Server::DidChange(const Json& params) {
  const Json& item = Member(params, "textDocument");
  Document* document = documents_.Find(StringParam(item, "uri"));
  if (document == nullptr) return nullptr;
  std::string error;
  if (!document->Change(Member(params, "contentChanges"),
                        IntParam(item, "version"), encoding_, error))
    throw RequestError{rpc::kInvalidParams, error};
  DiagnosticsDue(document->uri(), now_);
  return nullptr;
}

// Any pending diagnostics and reading of the uri are dropped. The empty list is sent only when
// Close reports the document was open, which clears the client's diagnostics for it.
Json Server::DidClose(const Json& params) {
  const std::string& uri = DocumentUri(params);
  due_.erase(uri);
  worker_.Forget(uri);
  if (documents_.Close(uri))
    SendNotification("textDocument/publishDiagnostics",
                     {{"uri", uri}, {"diagnostics", Json::array()}});
  return nullptr;
}

// first stays at the first change of a burst while last moves to each new one. With changes every
// 1 ms from 0 ms, last + kQuietTime keeps moving ahead, but first + kLongestWait makes the
// document due at 100 ms.
void Server::DiagnosticsDue(const std::string& uri, Clock::time_point now) {
  const auto [due, added] = due_.try_emplace(uri, Due{now, now});
  if (!added) due->second.last = now;
}

// The earliest time over each document's due time, min(last + kQuietTime, first + kLongestWait),
// and over the start of progress when readings are pending and none is shown yet.
Clock::time_point Server::NextPublish() const {
  Clock::time_point next = Clock::time_point::max();
  if (readingSince_ != Clock::time_point::max() &&
      progressState_ == Progress::kNone)
    next = readingSince_ + kProgressAfter;
  for (const auto& [uri, due] : due_)
    next = std::min(next,
                    std::min(due.last + kQuietTime, due.first + kLongestWait));
  return next;
}

// Entries not yet due are kept; due ones are erased before acting, and closed documents are
// skipped. A reading already of the current revision is republished, which Publish ignores if it
// was already sent; otherwise the text goes to the worker.
void Server::PublishDue(Clock::time_point now) {
  for (auto due = due_.begin(); due != due_.end();) {
    const Due& times = due->second;
    if (now < times.last + kQuietTime && now < times.first + kLongestWait) {
      ++due;
      continue;
    }
    Document* document = documents_.Find(due->first);
    due = due_.erase(due);
    if (document == nullptr) continue;
    const auto& reading = document->reading();
    if (reading != nullptr && reading->revision == document->revision())
      Publish(*document, reading->diagnostics);
    else
      worker_.Submit(document->uri(), document->revision(), document->version(),
                     document->text(), encoding_);
  }
  TakeReadings();
  ProgressDue(now);
}

// Only for clients that show progress. The first call that sees pending work records when it
// started. kProgressAfter later, if no progress is under way, a create request goes out, and
// progressCount_ numbers both its id and its token.
void Server::ProgressDue(Clock::time_point now) {
  if (!progress_ || shutdown_ || exited_) return;
  if (readingSince_ == Clock::time_point::max()) {
    if (worker_.Pending()) readingSince_ = now;
    return;
  }
  if (progressState_ != Progress::kNone || now < readingSince_ + kProgressAfter)
    return;
  progressState_ = Progress::kCreating;
  ++progressCount_;
  Answer(
      {{"jsonrpc", "2.0"},
       {"id", "fsmgen-lsp/progress/" + std::to_string(progressCount_)},
       {"method", "window/workDoneProgress/create"},
       {"params",
        {{"token", "fsmgen-lsp/reading/" + std::to_string(progressCount_)}}}});
}

// Only the answer to the latest create request counts. If the readings finished while it was
// pending (kCreatingDone), nothing is begun; a refusal also shows nothing.
void Server::ProgressAnswered(const Incoming& response) {
  if (response.id != "fsmgen-lsp/progress/" + std::to_string(progressCount_))
    return;
  if (progressState_ == Progress::kCreatingDone) {
    progressState_ = Progress::kNone;
  } else if (progressState_ == Progress::kCreating) {
    // A client that refused the token is shown nothing.
    progressState_ =
        response.errorCode == 0 ? Progress::kBegun : Progress::kNone;
    if (progressState_ == Progress::kBegun)
      SendNotification(
          "$/progress",
          {{"token", "fsmgen-lsp/reading/" + std::to_string(progressCount_)},
           {"value",
            {{"kind", "begin"},
             {"title", "Checking"},
             {"message", "reading the descriptions"}}}});
  }
}

// Acts only once readings were under way and none is pending. A create request still unanswered is
// marked done so that its answer begins nothing; a begun progress is ended.
void Server::ProgressDone() {
  if (readingSince_ == Clock::time_point::max() || worker_.Pending()) return;
  readingSince_ = Clock::time_point::max();
  if (progressState_ == Progress::kCreating)
    progressState_ = Progress::kCreatingDone;
  if (progressState_ != Progress::kBegun) return;
  progressState_ = Progress::kNone;
  SendNotification("$/progress", {{"token", "fsmgen-lsp/reading/" +
                                                std::to_string(progressCount_)},
                                  {"value", {{"kind", "end"}}}});
}

// Sends at most once per revision, and never after shutdown or exit. diagnostics is a whole
// message body that only needs framing.
void Server::Publish(Document& document,
                     const std::shared_ptr<const std::string>& diagnostics) {
  if (shutdown_ || exited_ || document.published() == document.revision())
    return;
  document.Published(document.revision());
  send_(FrameMessage(*diagnostics));
}

void Server::TakeReadings() {
  ReadingWorker::Done done = worker_.TakeDone();
  // Only the current text's diagnostics are shown, as soon as its check is
  // done.
  for (const ReadingWorker::Checked& checked : done.checked) {
    Document* document = documents_.Find(checked.uri);
    if (document != nullptr && checked.revision == document->revision())
      Publish(*document, checked.diagnostics);
  }
  for (auto& reading : done.readings) {
    Document* document = documents_.Find(reading->uri);
    if (document == nullptr) continue;
    // A reading of an older text is kept for the requests until the newer
    // one is done.
    document->TakeReading(reading);
    // A reading of an older text is kept for requests but publishes nothing.
    if (reading->revision != document->revision()) continue;
    Publish(*document, reading->diagnostics);
    RefreshTokens(*document, *reading);
  }
  ProgressDone();
}

// Asks only when the client supports refresh, tokens were sent, and their resultId is not this
// reading's revision as text. The refresh request's answer reaches ProgressAnswered, which ignores
// it because its id is not a progress id.
void Server::RefreshTokens(Document& document, const Reading& reading) {
  const std::string& sent = document.sentTokens().resultId;
  if (!tokensRefresh_ || shutdown_ || exited_ || sent.empty() ||
      sent == std::to_string(reading.revision))
    return;
  Answer({{"jsonrpc", "2.0"},
          {"id", "fsmgen-lsp/refresh/" + std::to_string(++refreshCount_)},
          {"method", "workspace/semanticTokens/refresh"}});
}

void Server::WaitForReadings() {
  worker_.WaitIdle();
  TakeReadings();
}

Document* Server::RequestedDocument(const Json& params) {
  return documents_.Find(DocumentUri(params));
}

// With current false, the latest reading may be of an older text; only a document with no reading
// at all gets one made now.
std::shared_ptr<const Reading> Server::RequestedReading(const Json& params,
                                                        bool current) {
  Document* document = RequestedDocument(params);
  if (document == nullptr) return nullptr;
  if (current || document->reading() == nullptr)
    return document->CurrentReading(encoding_);
  return document->reading();
}
