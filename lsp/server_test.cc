// The server's dispatch on a stream of messages, on a clock of the test's:
// the order of the protocol (initialize, shutdown, exit), errors for what
// cannot be answered with the next request still answered, cancellation,
// and diagnostics that wait for the changes to pause.
#include "lsp/server.h"

#include "lsp/language_requests.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace {

// Wraps a Server whose output callback turns each framed message it writes back into Json in
// received_, so a test sends with Send, Request or Notify, moves time only with Wait, and reads
// the answers with Received.
class Client {
 public:
  // threaded: the server reads the documents on a thread of its own.
  explicit Client(bool threaded = false)
      : server_(
            [this](const std::string& framed) {
              // With a threaded server this callback can run on the server's own thread while the
              // test calls Received, so both take mutex_.
              std::lock_guard<std::mutex> lock(mutex_);
              reader_.Feed(framed);
              FramedMessage message;
              // One write may hold several frames or only part of one; reader_ keeps the
              // remainder, and the loop takes every complete message now available.
              while (reader_.Next(message))
                received_.push_back(Json::parse(message.body));
            },
            LanguageMethods(), threaded) {
    // What a request that runs long finds sent meanwhile.
    server_.SetInputPoll([this] { return std::exchange(meanwhile_, {}); });
  }
  // Bytes the client sends while the server works on a request.
  void SendMeanwhile(const Json& message) {
    // Frames accumulate until the server polls; the poll takes them all with std::exchange and
    // leaves meanwhile_ empty, so each frame is delivered only once.
    meanwhile_ += FrameMessage(message.dump());
  }

  void Send(const Json& message) {
    // Every message is received at the test's time now_, which only Wait moves, so a message never
    // makes time pass by itself.
    server_.Receive(FrameMessage(message.dump()), now_);
  }
  // Raw bytes, unframed by the client, let a test send a broken header or several frames in one
  // call.
  void SendBytes(const std::string& bytes) { server_.Receive(bytes, now_); }
  void Request(int id, const char* method, Json params = Json::object()) {
    Send({{"jsonrpc", "2.0"},
          {"id", id},
          {"method", method},
          {"params", params}});
  }
  void Notify(const char* method, Json params = Json::object()) {
    Send({{"jsonrpc", "2.0"}, {"method", method}, {"params", params}});
  }
  // A null encodings leaves positionEncodings out of the capabilities; the initialize request
  // always takes id 1, and the initialized notification that follows draws no answer.
  void Initialize(Json encodings = nullptr) {
    Json capabilities = Json::object();
    if (!encodings.is_null())
      capabilities["general"]["positionEncodings"] = encodings;
    Request(1, "initialize", {{"capabilities", capabilities}});
    Notify("initialized");
  }
  void Open(const std::string& uri, const std::string& text) {
    Notify("textDocument/didOpen", {{"textDocument",
                                     {{"uri", uri},
                                      {"languageId", "fsm"},
                                      {"version", 1},
                                      {"text", text}}}});
  }
  // The server is asked to publish what is due only here, at the new time, so a publication that
  // waits on time comes out only inside a Wait.
  void Wait(int milliseconds) {
    now_ += std::chrono::milliseconds(milliseconds);
    server_.PublishDue(now_);
  }
  // What came since the last call.
  std::vector<Json> Received() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Emptying the list means each call returns only the messages written since the previous call.
    return std::exchange(received_, {});
  }
  Server& server() { return server_; }

 private:
  std::mutex mutex_;
  std::string meanwhile_;
  MessageReader reader_;
  std::vector<Json> received_;
  // A fixed start that only Wait moves, so the timings the tests check do not depend on the real
  // clock.
  Clock::time_point now_ = Clock::time_point() + std::chrono::hours(1);
  // Declared last, the server is constructed after, and destroyed before, the members its callback
  // and input poll use through this.
  Server server_;
};

// The message must carry error.code; a result message does not.
int ErrorCode(const Json& message) { return message.at("error").at("code"); }

// Its transition Go targets B, which no state defines, so a reading of it yields exactly one
// diagnostic, as the tests below assert.
const char kBroken[] = "FSMName M Context C Initial A\n{ A { Go B {} } }\n";

TEST(Server, RequestsBeforeInitializeAndAfterShutdown) {
  Client client;
  // Sent before initialize, this request is answered with kServerNotInitialized, while the
  // malformed didOpen notification that follows gets no answer at all.
  client.Request(7, "textDocument/formatting");
  client.Notify("textDocument/didOpen", {{"bad", 1}});
  client.Initialize({"utf-32", "utf-8"});
  // A shutdown whose params are null is still accepted and answered with a null result.
  client.Send({{"jsonrpc", "2.0"},
               {"id", 2},
               {"method", "shutdown"},
               {"params", nullptr}});
  client.Request(3, "textDocument/hover");
  const std::vector<Json> got = client.Received();
  // Four answers: the early formatting error, the initialize result, the shutdown result and the
  // hover error; neither notification adds one.
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got[0]["id"], 7);
  EXPECT_EQ(ErrorCode(got[0]), rpc::kServerNotInitialized);
  EXPECT_EQ(got[1]["result"]["capabilities"]["positionEncoding"], "utf-32");
  EXPECT_TRUE(got[2]["result"].is_null());
  EXPECT_EQ(ErrorCode(got[3]), rpc::kInvalidRequest);
  EXPECT_FALSE(client.server().exited());
  client.Send({{"jsonrpc", "2.0"}, {"method", "exit"}, {"params", nullptr}});
  // Exit after a shutdown ends the run with status 0, unlike the exit without one below.
  EXPECT_TRUE(client.server().exited());
  EXPECT_EQ(client.server().ExitStatus(), 0);
}

TEST(Server, EncodingIsTheClientsFirstOfferOrUtf16) {
  // The chosen encoding is the first offer the server knows. For {"x", "utf-16", "utf-8"}, "x" is
  // passed over and utf-16 is taken; an empty or absent offer falls back to utf-16.
  for (const auto& [offered, chosen] :
       {std::pair{Json{"utf-8", "utf-16"}, "utf-8"},
        {Json{"x", "utf-16", "utf-8"}, "utf-16"},
        {Json::array(), "utf-16"},
        {Json(nullptr), "utf-16"}}) {
    Client client;
    client.Initialize(offered);
    EXPECT_EQ(
        client.Received().at(0)["result"]["capabilities"]["positionEncoding"],
        chosen);
  }
}

TEST(Server, ExitWithoutShutdownFails) {
  Client client;
  client.Notify("exit");
  EXPECT_TRUE(client.server().exited());
  // Without a shutdown first, exit still ends the server, but with status 1.
  EXPECT_EQ(client.server().ExitStatus(), 1);
}

TEST(Server, EachFaultIsAnsweredAndTheNextRequestToo) {
  // Each case pairs a fault with its error code: an unreadable header, body or encoding is a parse
  // error; a wrong shape, jsonrpc version, id or method type, or a second initialize, is an
  // invalid request; an unknown method, or the initialized notification sent with an id, is method
  // not found; and params of the wrong type are invalid params.
  const struct {
    std::string bytes;
    int code;
  } cases[] = {
      {"Content-Length: x\r\n\r\n", rpc::kParseError},
      {FrameMessage("{not json"), rpc::kParseError},
      {FrameMessage("\x01\xff\xfe binary"), rpc::kParseError},
      {FrameMessage("[1,2]"), rpc::kInvalidRequest},
      {FrameMessage(R"({"jsonrpc":"1.0","id":5,"method":"shutdown"})"),
       rpc::kInvalidRequest},
      {FrameMessage(R"({"jsonrpc":"2.0","id":5.5,"method":"shutdown"})"),
       rpc::kInvalidRequest},
      {FrameMessage(R"({"jsonrpc":"2.0","id":5,"method":7})"),
       rpc::kInvalidRequest},
      {FrameMessage(R"({"jsonrpc":"2.0","id":5,"method":"no/such"})"),
       rpc::kMethodNotFound},
      {FrameMessage(R"({"jsonrpc":"2.0","id":5,"method":"initialized"})"),
       rpc::kMethodNotFound},
      {FrameMessage(
           R"({"jsonrpc":"2.0","id":5,"method":"textDocument/formatting","params":3})"),
       rpc::kInvalidParams},
      {FrameMessage(
           R"({"jsonrpc":"2.0","id":5,"method":"textDocument/formatting","params":[]})"),
       rpc::kInvalidParams},
      {FrameMessage(
           R"({"jsonrpc":"2.0","id":5,"method":"textDocument/formatting","params":{"textDocument":{"uri":3}}})"),
       rpc::kInvalidParams},
      {FrameMessage(
           R"({"jsonrpc":"2.0","id":5,"method":"textDocument/codeAction","params":{"textDocument":{"uri":"file:///a"},"range":{"start":1}}})"),
       rpc::kInvalidParams},
      {FrameMessage(
           R"({"jsonrpc":"2.0","id":5,"method":"textDocument/hover","params":{"textDocument":{"uri":"file:///a"},"position":{"line":"x"}}})"),
       rpc::kInvalidParams},
      {FrameMessage(R"({"jsonrpc":"2.0","id":5,"method":"initialize"})"),
       rpc::kInvalidRequest},
  };
  for (const auto& c : cases) {
    // A fresh client for each case, so no fault can carry state into the next case.
    Client client;
    client.Initialize();
    // A valid open document, so the formatting request that follows the fault has something to
    // answer with an array.
    client.Open("file:///a", "FSMName M Context C Initial A\n{ A {} }\n");
    // Drops the initialize answer, so only what the fault and the formatting request bring is
    // counted.
    client.Received();
    client.SendBytes(c.bytes);
    client.Request(9, "textDocument/formatting",
                   {{"textDocument", {{"uri", "file:///a"}}}});
    std::vector<Json> got = client.Received();
    // Diagnostics published before the formatting request come first.
    got.erase(
        std::remove_if(got.begin(), got.end(),
                       [](const Json& m) { return m.contains("method"); }),
        got.end());
    // Once notifications are removed, exactly the fault's error and the formatting answer remain,
    // in that order.
    ASSERT_EQ(got.size(), 2u) << c.bytes;
    EXPECT_EQ(ErrorCode(got[0]), c.code) << c.bytes;
    EXPECT_EQ(got[1]["id"], 9) << c.bytes;
    EXPECT_TRUE(got[1]["result"].is_array()) << c.bytes;
  }
}

TEST(Server, ARequestCancelledBeforeItIsReadIsAnsweredSo) {
  Client client;
  client.Initialize();
  client.Received();
  const Json params = {{"textDocument", {{"uri", "file:///none"}}}};
  // Both frames come in one Receive call, so the cancellation is already there when the request
  // named "f" would run; that request is answered with kRequestCancelled instead.
  client.SendBytes(
      FrameMessage(Json{
          {"jsonrpc", "2.0"},
          {"id", "f"},
          {"method", "textDocument/formatting"},
          {"params",
           params}}.dump()) +
      FrameMessage(
          R"({"jsonrpc":"2.0","method":"$/cancelRequest","params":{"id":"f"}})"));
  // A cancellation of a request answered before changes nothing.
  client.Notify("$/cancelRequest", {{"id", 2}});
  client.Request(2, "textDocument/formatting", params);
  const std::vector<Json> got = client.Received();
  // Two answers: the cancelled "f" and request 2; the cancellation notifications draw none.
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(ErrorCode(got[0]), rpc::kRequestCancelled);
  EXPECT_EQ(got[1]["id"], 2);
  EXPECT_TRUE(got[1]["result"].is_null());  // a document that is not open
}

TEST(Server, DiagnosticsWaitForTheChangesToPause) {
  // Suppose quiet were 100 and longest 500. The open is followed by a wait of 99, and changes come
  // at 99, 198, 297 and 396 with a wait of 99 after each, reaching 495 at version 5; 594 would
  // pass 500, so the loop stops. Wait(5) then lands exactly 500 after the open, and version 5 is
  // published.
  const int quiet = static_cast<int>(kQuietTime.count());
  const int longest = static_cast<int>(kLongestWait.count());
  Client client;
  client.Initialize();
  client.Open("file:///a", kBroken);
  client.Received();
  client.Wait(quiet - 1);
  EXPECT_TRUE(client.Received().empty());
  // A change restarts the wait, up to the longest wait after the first.
  int version = 1, waited = quiet - 1;
  // The loop goes on only while one more quiet-minus-one step stays under the longest wait, so the
  // quiet time never runs out inside the loop.
  while (waited + quiet - 1 < longest) {
    client.Notify(
        "textDocument/didChange",
        {{"textDocument", {{"uri", "file:///a"}, {"version", ++version}}},
         {"contentChanges", {{{"text", kBroken}}}}});
    client.Wait(quiet - 1);
    waited += quiet - 1;
    EXPECT_TRUE(client.Received().empty()) << version;
  }
  // At least two changes must have been sent, or the test would not show a change restarting the
  // wait.
  ASSERT_GT(version, 2);
  // Brings the total since the open to exactly the longest wait; the changes have not paused, yet
  // the publication must come now.
  client.Wait(longest - waited);
  std::vector<Json> got = client.Received();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0]["method"], "textDocument/publishDiagnostics");
  EXPECT_EQ(got[0]["params"]["version"], version);
  EXPECT_EQ(got[0]["params"]["diagnostics"].size(), 1u);
  // Without a new change, a further wait publishes nothing again.
  client.Wait(1000);
  EXPECT_TRUE(client.Received().empty());
  // A single change is published once its quiet time has passed.
  client.Notify("textDocument/didChange",
                {{"textDocument", {{"uri", "file:///a"}, {"version", 99}}},
                 {"contentChanges", {{{"text", "FSMName M"}}}}});
  client.Wait(quiet - 1);
  EXPECT_TRUE(client.Received().empty());
  // One millisecond more completes the quiet time after the single change, and version 99 is
  // published.
  client.Wait(1);
  got = client.Received();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0]["params"]["version"], 99);
}

TEST(Server, AReadingOnTheServersThreadIsPublishedOnceTaken) {
  // A threaded server, so the reading runs on the server's thread rather than inside Wait.
  Client client(true);
  client.Initialize();
  client.Open("file:///a", kBroken);
  client.Received();
  client.Wait(static_cast<int>(kLongestWait.count()));
  // The wait makes the reading due, but the reading runs elsewhere; blocking here until the
  // readings finish makes sure the publication has been written before Received looks.
  client.server().WaitForReadings();
  const std::vector<Json> got = client.Received();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0]["method"], "textDocument/publishDiagnostics");
  EXPECT_EQ(got[0]["params"]["diagnostics"].size(), 1u);
}

TEST(Server, ADocumentWhoseVersionIsNoIntegerIsNotOpened) {
  Client client;
  client.Initialize();
  // The version is the string "1", not an integer, so the document is never opened.
  client.Notify("textDocument/didOpen", {{"textDocument",
                                          {{"uri", "file:///a"},
                                           {"languageId", "fsm"},
                                           {"version", "1"},
                                           {"text", kBroken}}}});
  client.Received();
  client.Request(5, "textDocument/documentSymbol",
                 {{"textDocument", {{"uri", "file:///a"}}}});
  const std::vector<Json> got = client.Received();
  ASSERT_EQ(got.size(), 1u);
  // documentSymbol answers null for a document that is not open, the same answer as for any
  // unknown uri.
  EXPECT_TRUE(got[0]["result"].is_null()) << got[0].dump();
}

TEST(Server, ARequestIsAnsweredWithoutWaitingForTheDiagnostics) {
  Client client;
  client.Initialize();
  client.Open("file:///a", kBroken);
  client.Open("file:///b", kBroken);
  client.Received();
  // Both documents have readings pending, yet the formatting request for b is answered alone,
  // without any diagnostics ahead of it.
  client.Request(2, "textDocument/formatting",
                 {{"textDocument", {{"uri", "file:///b"}}}});
  std::vector<Json> got = client.Received();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0]["id"], 2);
  // Closing a publishes an empty diagnostics list for a at once, and a's pending publication never
  // comes.
  client.Notify("textDocument/didClose",
                {{"textDocument", {{"uri", "file:///a"}}}});
  got = client.Received();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0]["params"]["uri"], "file:///a");
  EXPECT_TRUE(got[0]["params"]["diagnostics"].empty());
  // b's once the changes pause.
  client.Wait(1000);
  got = client.Received();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0]["params"]["uri"], "file:///b");
  EXPECT_FALSE(got[0]["params"]["diagnostics"].empty());
}

// A $/cancelRequest that comes while the request it names runs stops it
// at its next step; the next request is answered.
TEST(Server, ACancellationStopsTheRequestItNamesWhileItRuns) {
  // The three methods that poll for input while they run, so each of them can see the
  // cancellation.
  const char* methods[] = {"textDocument/formatting",
                           "textDocument/documentSymbol",
                           "textDocument/references"};
  for (const char* method : methods) {
    SCOPED_TRACE(method);
    Client client;
    client.Initialize();
    client.Open("file:///a", "FSMName M Context C Initial A\n{ A Go A {} }\n");
    // Flushes the open's diagnostics, so the list read after the requests holds only their two
    // answers.
    client.Wait(1000);
    client.Received();
    const Json params = {{"textDocument", {{"uri", "file:///a"}}},
                         {"position", {{"line", 1}, {"character", 2}}},
                         {"context", {{"includeDeclaration", true}}}};
    // Nothing sends this frame: it waits in meanwhile_ until request 5, while running, polls and
    // finds it.
    client.SendMeanwhile({{"jsonrpc", "2.0"},
                          {"method", "$/cancelRequest"},
                          {"params", {{"id", 5}}}});
    client.Request(5, method, params);
    // The poll has emptied meanwhile_, so request 6 runs to the end and gets a result.
    client.Request(6, method, params);
    const std::vector<Json> got = client.Received();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0]["id"], 5);
    EXPECT_EQ(ErrorCode(got[0]), rpc::kRequestCancelled);
    EXPECT_EQ(got[1]["id"], 6);
    EXPECT_TRUE(got[1].contains("result"));
  }
}

// Readings that go on past their time show their progress, once the client
// has made the token, to those clients that offer it.
TEST(Server, LongReadingsShowTheirProgress) {
  // The progress test runs twice, with the capability offered and not offered, on a threaded
  // server.
  const int after = static_cast<int>(kProgressAfter.count());
  for (const bool offered : {true, false}) {
    SCOPED_TRACE(offered ? "offered" : "not offered");
    Client client(true);
    client.Request(
        1, "initialize",
        {{"capabilities", {{"window", {{"workDoneProgress", offered}}}}}});
    client.Notify("initialized");
    client.Received();
    std::vector<Json> got;
    {
      // The reading waits for the reader, held here.
      std::lock_guard<std::recursive_mutex> reader(ReaderLock());
      // While the reader lock is held, the reading started for this document cannot finish, so it
      // runs past its time.
      client.Open("file:///a", kBroken);
      client.Wait(1000);
      // One millisecond short of kProgressAfter nothing comes; the next millisecond brings the
      // first progress message, if the client offered progress.
      client.Wait(after - 1);
      EXPECT_TRUE(client.Received().empty());
      client.Wait(1);
      got = client.Received();
      if (offered) {
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0]["method"], "window/workDoneProgress/create");
        const Json token = got[0]["params"]["token"];
        // Answering the server's create request, with the same id and a null result, is what lets
        // the server send the begin of its progress on that token.
        client.Send(
            {{"jsonrpc", "2.0"}, {"id", got[0]["id"]}, {"result", nullptr}});
        got = client.Received();
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0]["method"], "$/progress");
        EXPECT_EQ(got[0]["params"]["token"], token);
        EXPECT_EQ(got[0]["params"]["value"]["kind"], "begin");
      } else {
        EXPECT_TRUE(got.empty());
      }
    }
    // With the lock released the reading finishes; waiting for it makes sure its messages have
    // been written before they are read.
    client.server().WaitForReadings();
    got = client.Received();
    // The diagnostics come first, and when progress was offered the end of the progress follows
    // them.
    ASSERT_EQ(got.size(), offered ? 2u : 1u);
    EXPECT_EQ(got[0]["method"], "textDocument/publishDiagnostics");
    if (offered) {
      EXPECT_EQ(got[1]["method"], "$/progress");
      EXPECT_EQ(got[1]["params"]["value"]["kind"], "end");
    }
  }
}

}  // namespace
