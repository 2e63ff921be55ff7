// libFuzzer target over fsmgen-lsp's dispatcher. An input that begins with
// "Content-Length" is a message stream, fed to an initialized server in
// pieces; any other input is a description's text: opened, changed by an
// edit inside it, and asked every request at places drawn from its own
// bytes, in each encoding; the documents are read on the server's thread.
// Every answer must be framed JSON, and every
// request answered once, whether its id is an integer or a string (a
// finding aborts).
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "lsp/language_requests.h"
#include "lsp/server.h"

namespace {

[[noreturn]] void Violated(const char* what) {
  dprintf(2, "fuzz_lsp: %s\n", what);
  std::abort();
}

const char* const kRequests[] = {"textDocument/documentSymbol",
                                 "textDocument/definition",
                                 "textDocument/declaration",
                                 "textDocument/references",
                                 "textDocument/documentHighlight",
                                 "textDocument/prepareRename",
                                 "textDocument/rename",
                                 "textDocument/hover",
                                 "textDocument/completion",
                                 "textDocument/foldingRange",
                                 "textDocument/codeLens",
                                 "textDocument/inlayHint",
                                 "textDocument/prepareCallHierarchy",
                                 "textDocument/documentLink",
                                 "textDocument/selectionRange",
                                 "textDocument/semanticTokens/full",
                                 "textDocument/formatting",
                                 "textDocument/codeAction"};

class Session {
 public:
  explicit Session(const char* encoding)
      : server_([this](const std::string& framed) { Read(framed); },
                LanguageMethods(), true) {
    Send({{"jsonrpc", "2.0"},
          {"id", 0},
          {"method", "initialize"},
          {"params",
           {{"capabilities",
             {{"general", {{"positionEncodings", {encoding}}}}}}}}});
    Notify("initialized", Json::object());
  }

  // Bytes of the client's stream: each message the server will answer (one
  // with an id it can read, up to the exit notification) is noted first.
  void Feed(std::string_view bytes) {
    sent_.Feed(bytes);
    FramedMessage message;
    while (!exited_ && sent_.Next(message)) {
      if (message.kind != FramedMessage::kBody) continue;
      const Incoming in = ReadIncoming(message.body);
      if (in.kind == Incoming::kNotification && in.method == "exit")
        exited_ = true;
      else if (in.kind != Incoming::kResponse && !in.id.is_null())
        asked_.insert(in.id.dump());
    }
    server_.Receive(bytes, now_);
  }
  void Send(const Json& message) {
    Feed(FrameMessage(
        message.dump(-1, ' ', false, Json::error_handler_t::replace)));
  }
  void Notify(const char* method, Json params) {
    Send({{"jsonrpc", "2.0"}, {"method", method}, {"params", params}});
  }
  void Request(int id, const char* method, Json params) {
    Send({{"jsonrpc", "2.0"},
          {"id", id},
          {"method", method},
          {"params", params}});
  }
  // Publishes what is due; every request must have been answered.
  void Finish() {
    now_ += std::chrono::seconds(1);
    server_.PublishDue(now_);
    server_.WaitForReadings();
    if (!asked_.empty()) Violated("a request was not answered");
  }

 private:
  void Read(const std::string& framed) {
    reader_.Feed(framed);
    FramedMessage message;
    while (reader_.Next(message)) {
      if (message.kind != FramedMessage::kBody) Violated("badly framed answer");
      const Json answer = Json::parse(message.body, nullptr, false);
      if (answer.is_discarded()) Violated("an answer that is no JSON");
      if (!answer.contains("id") || answer["id"].is_null()) continue;
      const auto asked = asked_.find(answer["id"].dump());
      if (asked == asked_.end())
        Violated("an answer to no request, or a second one");
      asked_.erase(asked);
    }
  }

  MessageReader sent_, reader_;
  bool exited_ = false;
  // The ids of the requests not answered yet, as JSON text.
  std::multiset<std::string> asked_;
  Clock::time_point now_ = Clock::time_point() + std::chrono::hours(1);
  Server server_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  if (input.rfind("Content-Length", 0) == 0) {
    Session session("utf-16");
    for (size_t at = 0; at < input.size(); at += 97)
      session.Feed(input.substr(at, 97));
    session.Finish();
    return 0;
  }
  // The client sends the text as JSON, in which bytes that are no UTF-8
  // become replacement characters.
  const std::string uri = "file:///fuzz.fsm";
  const Json document = {{"uri", uri}};
  const auto byte = [&](size_t i) { return size == 0 ? 0 : data[i % size]; };
  for (const char* encoding : {"utf-8", "utf-16", "utf-32"}) {
    Session session(encoding);
    session.Notify("textDocument/didOpen", {{"textDocument",
                                             {{"uri", uri},
                                              {"languageId", "fsm"},
                                              {"version", 1},
                                              {"text", std::string(input)}}}});
    const Json at = {{"line", byte(1) % 8}, {"character", byte(2) % 40}};
    const Json range = {
        {"start", at},
        {"end", {{"line", byte(3) % 8}, {"character", byte(4)}}}};
    int id = 1;
    for (const char* method : kRequests)
      session.Request(
          id++, method,
          {{"textDocument", document},
           {"position", at},
           {"range", range},
           {"newName", "Renamed"},
           {"context",
            {{"includeDeclaration", true}, {"diagnostics", Json::array()}}},
           {"options", {{"tabSize", 2}, {"insertSpaces", true}}}});
    session.Notify("textDocument/didChange",
                   {{"textDocument", {{"uri", uri}, {"version", 2}}},
                    {"contentChanges",
                     {{{"range", range}, {"text", std::string(1, byte(5))}}}}});
    session.Request(id++, "textDocument/hover",
                    {{"textDocument", document}, {"position", at}});
    session.Finish();
  }
  return 0;
}
