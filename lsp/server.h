// The language server: one process for every open document. It reads the
// client's byte stream, answers each request through its table of methods
// (one row a method), keeps the open documents, and once a document's
// changes have paused has it read (by the reading worker: on a thread of
// its own, or at once) and publishes its diagnostics. A request is
// answered from the document's latest reading. The caller feeds it input,
// calls it again at the time it asks for and, when the worker's
// descriptor is readable, has it take the readings done.
#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "lsp/documents.h"
#include "lsp/json_rpc.h"
#include "lsp/message_framing.h"
#include "lsp/reading_worker.h"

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
  // In place of handle, for a large answer: the result as JSON text.
  std::string (*handleText)(Server& server, const Json& params) = nullptr;
};

class Server {
 public:
  using Send = std::function<void(const std::string& framed)>;

  // send writes one framed message to the client. extra are the rows of
  // methods that live outside the server (the language features).
  // threaded: the documents are read on a thread of the server's own.
  explicit Server(Send send, std::vector<Method> extra = {},
                  bool threaded = false);

  // The next bytes of the client's stream, received at now.
  void Receive(std::string_view bytes, Clock::time_point now);
  // Where a request that runs long looks for more of the stream: the
  // bytes that can be read now without waiting ("" for none).
  void SetInputPoll(std::function<std::string()> poll) {
    poll_ = std::move(poll);
  }
  // When the next diagnostics are due, Clock::time_point::max() for none.
  Clock::time_point NextPublish() const;
  // Has the documents whose diagnostics are due at now read.
  void PublishDue(Clock::time_point now);
  // Readable when readings are done (-1: they are done at once).
  int ReadingsDescriptor() const { return worker_.wakeDescriptor(); }
  // Takes the readings done and publishes the diagnostics of those of a
  // document's current text.
  void TakeReadings();
  // Waits for the readings asked for, then takes them.
  void WaitForReadings();

  // After the exit notification: the process ends with ExitStatus().
  bool exited() const { return exited_; }
  int ExitStatus() const { return shutdown_ ? 0 : 1; }
  // At the end of the input: whether it ended inside a message, and where.
  bool CutShort(CutShortMessage& message) const {
    return reader_.CutShort(message);
  }

  // For the handlers.
  Encoding encoding() const { return encoding_; }
  Documents& documents() { return documents_; }
  // The paths of the workspace folders initialize named (workspaceFolders,
  // else rootUri), those of file: uris only.
  const std::vector<std::string>& workspaceFolders() const {
    return workspaceFolders_;
  }
  // The open document params.textDocument.uri names; null when it is not
  // open.
  Document* RequestedDocument(const Json& params);
  // Its latest reading (current: of its current text, made now when the
  // latest is older); null when it is not open.
  std::shared_ptr<const Reading> RequestedReading(const Json& params,
                                                  bool current);
  void SendNotification(std::string_view method, Json params);
  // For a request that runs long, at each of its steps: reads what the
  // client sent meanwhile and throws the RequestError of a cancelled
  // request when a $/cancelRequest named it.
  void CheckCancelled();
  // ReaderLock(), checking for a cancellation while it waits.
  std::unique_lock<std::recursive_mutex> LockReader();

  // The methods a handler may throw RequestError from.
  Json Initialize(const Json& params);
  Json Shutdown(const Json&);
  Json Exit(const Json&);
  Json DidOpen(const Json& params);
  Json DidChange(const Json& params);
  Json DidClose(const Json& params);
  void DiagnosticsDue(const std::string& uri, Clock::time_point now);

 private:
  void ReadMessages(std::string_view bytes);
  void Dispatch(Incoming& message, Clock::time_point now);
  // The progress of the readings: asked for once they take long, begun
  // when the client has made its token, ended when they are done.
  void ProgressDue(Clock::time_point now);
  void ProgressAnswered(const Incoming& response);
  void ProgressDone();
  // Asks a client that takes it to ask again for the document's semantic
  // tokens, sent from an older reading than the one just taken.
  void RefreshTokens(Document& document, const Reading& reading);
  void Answer(const Json& message);
  const Method* FindMethod(const std::string& name) const;
  // Sends a document's diagnostics of its current text, once.
  void Publish(Document& document,
               const std::shared_ptr<const std::string>& diagnostics);

  Send send_;
  std::vector<Method> methods_;
  MessageReader reader_;
  Documents documents_;
  Encoding encoding_ = Encoding::kUtf16;
  std::vector<std::string> workspaceFolders_;
  bool initialized_ = false, shutdown_ = false, exited_ = false;
  Clock::time_point now_;
  // Requests read but not answered yet, and those among them cancelled.
  std::set<Json> queued_, cancelled_;
  std::deque<Incoming> pending_;  // messages read, not dispatched yet
  std::function<std::string()> poll_;
  bool running_ = false;  // a request runs
  Json runningId_;
  // The client shows the server's progress (window.workDoneProgress);
  // since when readings are asked for and not done; the progress's state.
  bool progress_ = false;
  // The client asks again for semantic tokens when told
  // (workspace.semanticTokens.refreshSupport); the refreshes asked for.
  bool tokensRefresh_ = false;
  long refreshCount_ = 0;
  Clock::time_point readingSince_ = Clock::time_point::max();
  enum class Progress { kNone, kCreating, kCreatingDone, kBegun };
  Progress progressState_ = Progress::kNone;
  long progressCount_ = 0;
  // The documents whose diagnostics are to be published: the uri, when
  // its changes began to wait and when the last one came.
  struct Due {
    Clock::time_point first, last;
  };
  std::map<std::string, Due> due_;
  ReadingWorker worker_;  // last: its thread ends before the rest goes
};

// How long the diagnostics of a changed document wait for the next change,
// and at most after the first change that waits.
constexpr std::chrono::milliseconds kQuietTime{2}, kLongestWait{100};
// How long readings go on before their progress is shown.
constexpr std::chrono::milliseconds kProgressAfter{300};
