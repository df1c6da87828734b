#include "sim/server/MultipartFront.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <condition_variable>
#include <list>
#include <mutex>
#include <optional>
#include <thread>

namespace sandbox {
namespace {

constexpr std::string_view kHeadEnd = "\r\n\r\n";

bool sendAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(sent));
  }
  return true;
}

// Appends what the socket has; false at its end or on an error.
bool receiveMore(int fd, std::string& into) {
  char chunk[16384];
  const ssize_t got = ::recv(fd, chunk, sizeof chunk, 0);
  if (got <= 0) return false;
  into.append(chunk, static_cast<size_t>(got));
  return true;
}

// An answer's head and body come in two pieces: without this the second waits for the peer's
// delayed acknowledgement, 40 ms a request on loopback.
void keepSmallWritesApart(int fd) {
  const int yes = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
}

std::string lowerCase(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

struct HeaderLine {
  size_t start = 0;  // of the line in the head
  size_t end = 0;    // of its value (before CR LF)
  std::string value;
};

std::optional<HeaderLine> findHeader(const std::string& head, std::string_view name) {
  const std::string wanted = "\r\n" + lowerCase(name) + ":";
  const std::string lowerHead = lowerCase(head);
  const size_t at = lowerHead.find(wanted);
  if (at == std::string::npos) return std::nullopt;
  const size_t valueStart = at + wanted.size();
  size_t end = head.find("\r\n", valueStart);
  if (end == std::string::npos) end = head.size();
  std::string value = head.substr(valueStart, end - valueStart);
  value.erase(0, value.find_first_not_of(" \t"));
  return HeaderLine{at + 2, end, value};
}

int listenOn(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  const int yes = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(fd, 64) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

int boundPort(int fd) {
  sockaddr_in address{};
  socklen_t length = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  return ntohs(address.sin_port);
}

int connectTo(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// One client connection and its upstream twin. Requests are framed (head, Content-Length body)
// so each can be completed; a chunked request is passed on as it comes from then on.
//
// The twin is connected when the first request has arrived, not when the client connects: the
// library closes a connection that stays quiet past its keep-alive wait, and a client that
// connects ahead of its first request (a web engine does, and a busy machine delays the request)
// would otherwise find a fresh connection closed under it, which no client retries.
struct Connection {
  int client = -1;
  int upstreamPort = 0;
  std::thread requests;
  std::thread answers;
  std::atomic<int> running{2};

  // Guards the twin's descriptor and the end, which the pumps and stop() reach from three threads.
  std::mutex lock;
  std::condition_variable twinChanged;
  int upstream = -1;
  bool ended = false;

  void pumpRequests() {
    std::string buffer;
    bool framed = true;
    while (true) {
      if (!framed) {
        if (!sendUpstream(buffer)) break;
        buffer.clear();
        if (!receiveMore(client, buffer)) break;
        continue;
      }
      size_t headEnd;
      while ((headEnd = buffer.find(kHeadEnd)) == std::string::npos)
        if (!receiveMore(client, buffer)) return end();
      std::string head = buffer.substr(0, headEnd + 2);  // ends with its last line's CR LF
      const auto chunked = findHeader(head, "Transfer-Encoding");
      if (chunked && lowerCase(chunked->value).find("chunked") != std::string::npos) {
        framed = false;
        continue;
      }
      const auto length = findHeader(head, "Content-Length");
      const size_t bodyLength = length ? std::strtoull(length->value.c_str(), nullptr, 10) : 0;
      const size_t bodyStart = headEnd + kHeadEnd.size();
      while (buffer.size() < bodyStart + bodyLength)
        if (!receiveMore(client, buffer)) return end();
      std::string body = buffer.substr(bodyStart, bodyLength);
      buffer.erase(0, bodyStart + bodyLength);
      MultipartFront::completeMultipart(head, body);
      if (!sendUpstream(head + "\r\n" + body)) break;
    }
    end();
  }

  bool sendUpstream(std::string_view bytes) {
    int twin = -1;
    {
      std::lock_guard<std::mutex> held(lock);
      if (ended) return false;
      if (upstream < 0) {
        upstream = connectTo(upstreamPort);
        if (upstream < 0) return false;
        keepSmallWritesApart(upstream);
        twinChanged.notify_all();
      }
      twin = upstream;
    }
    return sendAll(twin, bytes);
  }

  void pumpAnswers() {
    int twin = -1;
    {
      std::unique_lock<std::mutex> held(lock);
      twinChanged.wait(held, [this] { return upstream >= 0 || ended; });
      twin = upstream;
    }
    if (twin < 0) return end();
    std::string buffer;
    while (receiveMore(twin, buffer)) {
      if (!sendAll(client, buffer)) break;
      buffer.clear();
    }
    end();
  }

  // Either side's end ends both: the other pump's blocking call returns.
  void shutDown() {
    std::lock_guard<std::mutex> held(lock);
    ended = true;
    ::shutdown(client, SHUT_RDWR);
    if (upstream >= 0) ::shutdown(upstream, SHUT_RDWR);
    twinChanged.notify_all();
  }

  void end() {
    shutDown();
    --running;
  }

  void join() {
    shutDown();
    if (requests.joinable()) requests.join();
    if (answers.joinable()) answers.join();
    ::close(client);
    if (upstream >= 0) ::close(upstream);
  }
};

}  // namespace

struct MultipartFront::State {
  int listener = -1;
  int wake[2] = {-1, -1};  // written by stop() so that the accept loop's poll returns
  int upstreamPort = 0;
  std::thread acceptor;
  std::list<Connection> connections;  // touched by the accept thread only, until stop() joins it

  void acceptLoop() {
    while (true) {
      pollfd fds[2] = {{listener, POLLIN, 0}, {wake[0], POLLIN, 0}};
      if (::poll(fds, 2, -1) < 0) continue;
      if (fds[1].revents != 0) return;
      const int client = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
      if (client < 0) continue;
      keepSmallWritesApart(client);
      connections.remove_if([](Connection& done) {
        if (done.running.load() > 0) return false;
        done.join();
        return true;
      });
      Connection& connection = connections.emplace_back();
      connection.client = client;
      connection.upstreamPort = upstreamPort;
      connection.requests = std::thread([&connection] { connection.pumpRequests(); });
      connection.answers = std::thread([&connection] { connection.pumpAnswers(); });
    }
  }
};

MultipartFront::MultipartFront() : state_(std::make_unique<State>()) {}

MultipartFront::~MultipartFront() { stop(); }

int MultipartFront::start(int port, int upstreamPort) {
  State& state = *state_;
  state.listener = listenOn(port);
  if (state.listener < 0 || ::pipe2(state.wake, O_CLOEXEC) != 0) return -1;
  state.upstreamPort = upstreamPort;
  state.acceptor = std::thread([&state] { state.acceptLoop(); });
  return boundPort(state.listener);
}

void MultipartFront::stop() {
  State& state = *state_;
  if (!state.acceptor.joinable()) return;
  const char byte = 0;
  (void)!::write(state.wake[1], &byte, 1);
  state.acceptor.join();
  for (auto& connection : state.connections) connection.join();
  state.connections.clear();
  for (int fd : {state.listener, state.wake[0], state.wake[1]}) ::close(fd);
  state.listener = state.wake[0] = state.wake[1] = -1;
}

void MultipartFront::completeMultipart(std::string& head, std::string& body) {
  const auto type = findHeader(head, "Content-Type");
  if (!type || !lowerCase(type->value).starts_with("multipart/")) return;
  if (!body.ends_with("--")) return;
  body += "\r\n";
  const auto length = findHeader(head, "Content-Length");
  if (!length) return;
  head.replace(length->start, length->end - length->start,
               "Content-Length: " + std::to_string(body.size()));
}

}  // namespace sandbox
