#include "sim/follow_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <list>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "base/run.h"
#include "traces/trace_reader.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kPollMs = 50;
constexpr auto kGrace = std::chrono::seconds(2);
constexpr size_t kRequestLimit = 16384;
// A client that has this much unsent is too slow to follow: it is dropped.
constexpr size_t kBacklogLimit = size_t{64} << 20;

volatile std::sig_atomic_t Stopped = 0;
extern "C" void Stop(int) { Stopped = 1; }

// The trace file, read as it grows, its events kept as the messages every
// client gets from the start.
class TraceFollower {
 public:
  explicit TraceFollower(std::string path) : path_(std::move(path)) {
    Restart();
  }
  ~TraceFollower() { Close(); }

  // Reads what was added since the last call.
  void Poll() {
    struct stat named;
    if (stat(path_.c_str(), &named) != 0) return;  // between a rotation's steps
    if (fd_ < 0 || named.st_dev != dev_ || named.st_ino != ino_) {
      if (fd_ >= 0) Reset();
      Open(named);
      if (fd_ < 0) return;
    }
    struct stat opened;
    if (fstat(fd_, &opened) == 0 && opened.st_size < offset_) {
      Reset();
      Open(named);
      if (fd_ < 0) return;
    }
    char block[65536];
    ssize_t got;
    while ((got = pread(fd_, block, sizeof block, offset_)) > 0) {
      offset_ += got;
      cutter_->Feed(std::string_view(block, size_t(got)));
      Announce();  // a head alone so far
    }
  }

  // The messages of the trace as it stands, from its start; generation
  // counts the times it was truncated or replaced.
  const std::vector<std::string>& messages() const { return messages_; }
  unsigned generation() const { return generation_; }

 private:
  void Open(const struct stat& named) {
    fd_ = open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    dev_ = named.st_dev;
    ino_ = named.st_ino;
    offset_ = 0;
  }
  void Close() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }
  void Restart() {
    reader_ = std::make_unique<TraceReader>();
    cutter_ = std::make_unique<TraceLineCutter>(*reader_, onStep_, onProblem_);
    announced_ = false;
  }
  void Reset() {
    Close();
    Restart();
    messages_.clear();
    ++generation_;
  }

  // The trace's head, once the reader has it, before the lines after it.
  void Announce() {
    if (announced_ || !reader_->head()) return;
    announced_ = true;
    const TraceHead& head = *reader_->head();
    Add("head", TraceHeadLine(head.machine, head.digest));
  }

  // One Server-Sent Event but its closing blank line; data is one line,
  // its newline included.
  void Add(const char* event, const std::string& data) {
    std::string message;
    if (event != nullptr) message.append("event: ").append(event) += '\n';
    message.append("data: ").append(data);
    messages_.push_back(std::move(message));
  }

  std::string path_;
  int fd_ = -1;
  dev_t dev_ = 0;
  ino_t ino_ = 0;
  off_t offset_ = 0;
  std::vector<std::string> messages_;
  unsigned generation_ = 0;
  std::unique_ptr<TraceReader> reader_;
  std::unique_ptr<TraceLineCutter> cutter_;
  bool announced_ = false;
  TraceStepVisit onStep_ = [this](const TraceStep& step) {
    Announce();
    Add(nullptr, TraceStepLine(step));
  };
  TraceProblemVisit onProblem_ = [this](const TraceProblem& problem) {
    Announce();
    const nlohmann::json what = {{"line", problem.line},
                                 {"what", problem.what}};
    Add("problem", what.dump() + "\n");
  };
};

struct Client {
  int fd;
  std::string request;
  std::string unsent;
  bool events = false;      // a client of /events, which stays
  bool closing = false;     // closed once unsent is sent
  size_t sent = 0;          // the follower's messages it was given
  unsigned generation = 0;  // of the messages it was given
};

std::string Response(const char* status, const char* type,
                     const std::string& body) {
  return std::string("HTTP/1.1 ") + status + "\r\nContent-Type: " + type +
         "\r\nContent-Length: " + std::to_string(body.size()) +
         "\r\nCache-Control: no-store\r\nConnection: close\r\n\r\n" + body;
}

// The value of a header of the request head, or none.
std::string_view HeaderValue(std::string_view head, std::string_view name) {
  for (size_t at = head.find("\r\n"); at != std::string_view::npos;
       at = head.find("\r\n", at + 2)) {
    const std::string_view line =
        head.substr(at + 2, head.find("\r\n", at + 2) - at - 2);
    if (line.size() > name.size() && line[name.size()] == ':' &&
        strncasecmp(line.data(), name.data(), name.size()) == 0) {
      std::string_view value = line.substr(name.size() + 1);
      while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
      while (!value.empty() && value.back() == ' ') value.remove_suffix(1);
      return value;
    }
  }
  return {};
}

class Server {
 public:
  Server(const std::string& page, const std::string& tracePath, int listener,
         int port)
      : page_(page),
        follower_(tracePath),
        listener_(listener),
        hosts_{"127.0.0.1:" + std::to_string(port),
               "localhost:" + std::to_string(port)} {}

  int Run() {
    while (!Stopped) {
      follower_.Poll();
      for (Client& c : clients_) Deliver(c);
      std::vector<pollfd> fds{{listener_, POLLIN, 0}};
      for (const Client& c : clients_)
        fds.push_back(
            {c.fd, short(POLLIN | (c.unsent.empty() ? 0 : POLLOUT)), 0});
      if (poll(fds.data(), fds.size(), kPollMs) < 0 && errno != EINTR) return 1;
      size_t i = 1;
      for (auto c = clients_.begin(); c != clients_.end(); ++i) {
        const bool keep = Serve(*c, fds[i].revents);
        if (keep) {
          ++c;
        } else {
          close(c->fd);
          c = clients_.erase(c);
        }
      }
      // After the clients polled, so that each has its entry in fds.
      if (fds[0].revents & POLLIN) Accept();
      if (Gone()) return 0;
    }
    return 0;
  }

 private:
  void Accept() {
    const int fd =
        accept4(listener_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd >= 0) {
      clients_.push_back({fd, {}, {}});
      clients_.back().generation = follower_.generation();
    }
  }

  // Whether the last client of /events has been gone long enough.
  bool Gone() {
    bool any = false;
    for (const Client& c : clients_) any = any || c.events;
    if (any) {
      everFollowed_ = true;
      lastSeen_ = Clock::now();
    }
    return everFollowed_ && !any && Clock::now() - lastSeen_ > kGrace;
  }

  // Reads, answers and writes for one client; false once it is done.
  bool Serve(Client& c, short events) {
    if (events & (POLLERR | POLLHUP | POLLNVAL)) return false;
    if (events & POLLIN) {
      char block[4096];
      const ssize_t got = recv(c.fd, block, sizeof block, 0);
      if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR))
        return false;
      if (got > 0 && !c.events && !c.closing) {
        c.request.append(block, size_t(got));
        Answer(c);
      }
    }
    if (!c.unsent.empty()) {
      const ssize_t put =
          send(c.fd, c.unsent.data(), c.unsent.size(), MSG_NOSIGNAL);
      if (put < 0 && errno != EAGAIN && errno != EINTR) return false;
      if (put > 0) c.unsent.erase(0, size_t(put));
    }
    if (c.unsent.size() > kBacklogLimit) return false;
    return !(c.closing && c.unsent.empty());
  }

  void Answer(Client& c) {
    const size_t end = c.request.find("\r\n\r\n");
    if (end == std::string::npos) {
      if (c.request.size() > kRequestLimit) Refuse(c, "400 Bad Request");
      return;
    }
    const std::string_view head(c.request.data(), end + 2);
    const std::string_view line = head.substr(0, head.find("\r\n"));
    const std::string_view host = HeaderValue(head, "Host");
    if (host != hosts_[0] && host != hosts_[1])
      return Refuse(c, "403 Forbidden");
    if (line == "GET / HTTP/1.1" || line == "GET / HTTP/1.0") {
      c.unsent = Response("200 OK", "text/html; charset=utf-8", page_);
      c.closing = true;
    } else if (line == "GET /events HTTP/1.1" ||
               line == "GET /events HTTP/1.0") {
      c.unsent =
          "HTTP/1.1 200 OK\r\nContent-Type: text/event-stream\r\n"
          "Cache-Control: no-store\r\n\r\n";
      c.events = true;
      Deliver(c);
    } else {
      Refuse(c, "404 Not Found");
    }
  }

  void Refuse(Client& c, const char* status) {
    c.unsent = Response(status, "text/plain; charset=utf-8",
                        std::string(status) + "\n");
    c.closing = true;
  }

  // The follower's messages that the client has not been given; after a
  // truncation or replacement, "reset" and the new trace from its start.
  void Deliver(Client& c) {
    if (!c.events) return;
    if (c.generation != follower_.generation()) {
      c.unsent += "event: reset\ndata: \n\n";
      c.generation = follower_.generation();
      c.sent = 0;
    }
    const std::vector<std::string>& messages = follower_.messages();
    for (; c.sent < messages.size(); ++c.sent)
      c.unsent.append(messages[c.sent]) += '\n';
  }

  const std::string& page_;
  TraceFollower follower_;
  int listener_;
  std::string hosts_[2];
  std::list<Client> clients_;
  bool everFollowed_ = false;
  Clock::time_point lastSeen_;
};

}  // namespace

int FollowTrace(const std::string& page, const std::string& tracePath,
                int port) {
  const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);  // this machine only
  address.sin_port = htons(uint16_t(port));
  socklen_t size = sizeof address;
  const int yes = 1;
  if (listener < 0 ||
      setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes) != 0 ||
      bind(listener, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
      listen(listener, 16) != 0 ||
      getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size) !=
          0) {
    std::fprintf(ErrorOut, "fsmgen-sim: cannot serve on 127.0.0.1:%d: %s\n",
                 port, std::strerror(errno));
    if (listener >= 0) close(listener);
    return 1;
  }
  port = ntohs(address.sin_port);
  std::signal(SIGINT, Stop);
  std::signal(SIGTERM, Stop);
  std::fprintf(ErrorOut,
               "fsmgen-sim: following %s at http://127.0.0.1:%d/ (Ctrl-C "
               "stops)\n",
               tracePath.c_str(), port);
  std::fflush(ErrorOut);
  Server server(page, tracePath, listener, port);
  const int status = server.Run();
  close(listener);
  return status;
}
