// The language features' requests on what they cannot answer: a document
// that is not open, a place with nothing to answer about, and parameters
// of the wrong shape, each answered on its own.
#include "lsp/language_requests.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "lsp/server.h"

namespace {

const char kOpen[] = "file:///m.fsm";
const char kText[] =
    "FSMName M Context C Initial A\n{\n  A { Go B {} }\n  B { Back A {} }\n}\n";

// A server with kText open at kOpen; Ask answers one request.
class Session {
 public:
  // Everything the server writes goes to reader_, from which Ask takes the framed answers.
  Session()
      : server_([this](const std::string& framed) { reader_.Feed(framed); },
                LanguageMethods()) {
    // The handshake comes before the document is opened and before any request is asked.
    Ask("initialize", {{"capabilities", Json::object()}});
    Tell("initialized", Json::object());
    Open(kOpen, kText);
  }

  void Open(const char* uri, const char* text) {
    Tell("textDocument/didOpen", {{"textDocument",
                                   {{"uri", uri},
                                    {"languageId", "fsm"},
                                    {"version", 1},
                                    {"text", text}}}});
  }

  // The response to the request, its result or its error.
  Json Ask(const std::string& method, const Json& params) {
    // Each request gets the next id, so an answer is matched to its own request alone.
    Receive({{"jsonrpc", "2.0"},
             {"id", ++id_},
             {"method", method},
             {"params", params}});
    FramedMessage message;
    // Messages without this id, such as notifications the server sends, are read past; the result
    // is null when no answer came.
    while (reader_.Next(message)) {
      Json answer = Json::parse(message.body);
      if (answer.value("id", Json()) == id_) return answer;
    }
    return nullptr;
  }

 private:
  void Tell(const std::string& method, const Json& params) {
    Receive({{"jsonrpc", "2.0"}, {"method", method}, {"params", params}});
  }
  void Receive(const Json& message) {
    server_.Receive(FrameMessage(message.dump()), Clock::now());
  }

  // Declared before server_, so it is constructed before the server whose callback feeds it.
  MessageReader reader_;
  int id_ = 0;
  Server server_;
};

Json At(const char* uri, int line, int character) {
  return {{"textDocument", {{"uri", uri}}},
          {"position", {{"line", line}, {"character", character}}}};
}

TEST(LanguageRequests, ADocumentNotOpenIsAnsweredWithNull) {
  Session session;
  // This one params object holds every member any of the methods reads, so each answer can turn
  // only on the document being closed.
  Json params = At("file:///closed.fsm", 0, 0);
  params["newName"] = "X";
  params["positions"] = Json::array();
  params["item"] = {{"uri", "file:///closed.fsm"}, {"name", "A"}};
  for (const Method& method : LanguageMethods()) {
    // Skipped because its params name no document.
    if (std::string(method.name) == "workspace/symbol") continue;
    const Json answer = session.Ask(method.name, params);
    EXPECT_TRUE(answer.contains("result") && answer["result"].is_null())
        << method.name << ": " << answer.dump();
  }
}

TEST(LanguageRequests, WhatCannotBeAnsweredIsNullOrAnError) {
  // A position that reads, for the cases whose fault lies elsewhere.
  const Json any = Json::parse(R"({"line":0,"character":0})");
  const struct {
    const char* method;
    Json params;
    int code;             // 0: the result is null
    const char* message;  // null: any
  } cases[] = {
      {"textDocument/prepareRename", At(kOpen, 1, 0), 0, ""},
      {"textDocument/prepareRename", At(kOpen, 0, 2), rpc::kRequestFailed,
       "a keyword cannot be renamed"},
      {"textDocument/rename", At(kOpen, 2, 2), rpc::kInvalidParams,
       "newName is not a string"},
      {"textDocument/inlayHint",
       {{"textDocument", {{"uri", kOpen}}}, {"range", {{"start", 1}}}},
       rpc::kInvalidParams,
       "range is not a range"},
      {"callHierarchy/incomingCalls",
       {{"item", 3}},
       rpc::kInvalidParams,
       "item is not a call hierarchy item"},
      {"callHierarchy/outgoingCalls",
       {{"item", {{"uri", kOpen}}}},
       rpc::kInvalidParams,
       "item is not a call hierarchy item"},
      {"callHierarchy/incomingCalls",
       {{"item", {{"uri", kOpen}, {"name", "Gone"}}}},
       0,
       ""},
      // A member of the wrong type, as the JSON library words it.
      {"textDocument/references",
       {{"textDocument", {{"uri", kOpen}}},
        {"position", any},
        {"context", {{"includeDeclaration", "x"}}}},
       rpc::kInvalidParams,
       nullptr},
      {"textDocument/selectionRange",
       {{"textDocument", {{"uri", kOpen}}}},
       rpc::kInvalidParams,
       "positions is not an array"},
      {"textDocument/selectionRange",
       {{"textDocument", {{"uri", kOpen}}}, {"positions", {any, 3}}},
       rpc::kInvalidParams,
       "a position is not a position"},
  };
  // One session answers every case, so each request follows the answer, or the error, of the one
  // before.
  Session session;
  for (const auto& c : cases) {
    const Json answer = session.Ask(c.method, c.params);
    if (c.code == 0) {
      EXPECT_TRUE(answer.contains("result") && answer["result"].is_null())
          << c.method << " " << c.params.dump() << ": " << answer.dump();
    } else {
      // An answer without an error reads as code 0, which never equals an expected code here.
      EXPECT_EQ(answer.value("/error/code"_json_pointer, 0), c.code)
          << c.method << " " << c.params.dump() << ": " << answer.dump();
      if (c.message != nullptr) {
        EXPECT_EQ(answer.value("/error/message"_json_pointer, std::string()),
                  c.message)
            << c.method;
      }
    }
  }
}

// While a line is typed the text does not parse: completion still offers
// the states read before it, and a document of no file links nothing.
TEST(LanguageRequests, ATextBeingTypedIsAnsweredAllTheSame) {
  Session session;
  // A uri that names no file, so the document has no folder for links to point into.
  const char typed[] = "untitled:Untitled-1";
  session.Open(typed, "FSMName M Context C Initial A\n{\n  A { Go  }\n}\n");
  const Json items = session.Ask("textDocument/completion", At(typed, 2, 9))
                         .value("result", Json());
  ASSERT_TRUE(items.is_array()) << items.dump();
  EXPECT_TRUE(std::any_of(items.begin(), items.end(), [](const Json& item) {
    return item.value("label", "") == "A";
  })) << items.dump();
  EXPECT_EQ(session.Ask("textDocument/documentLink",
                        {{"textDocument", {{"uri", typed}}}})["result"],
            Json::array());
}

}  // namespace
