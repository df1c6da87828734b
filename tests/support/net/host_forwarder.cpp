/*
 * Runs a small HTTP proxy on threads of its own. The acceptor thread gives each client a worker,
 * which reads one request head, looks up the address for the host, connects there and sends on
 * either a rewritten request or, for CONNECT, the raw bytes. After that both directions are copied
 * until one side ends. The threads share one State, whose set of open sockets lets the destructor
 * wake those blocked on a connection before it joins them.
 */
#include "tests/support/net/host_forwarder.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

namespace qvtest {
namespace {

constexpr size_t kMaxHead = 64 * 1024;

// send() may take only part of the data, so the loop drops what went out and goes on. MSG_NOSIGNAL
// turns a closed peer into a false result instead of a SIGPIPE that would end the process.
bool sendAll(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t sent = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
    if (sent <= 0) return false;
    data.remove_prefix(static_cast<size_t>(sent));
  }
  return true;
}

int connectTo(const std::string& address, int port) {
  sockaddr_in target{};
  target.sin_family = AF_INET;
  target.sin_port = htons(static_cast<uint16_t>(port));
  // Takes dotted IPv4 text only and looks up no names, so a host mapped to anything else ends in
  // -1.
  if (inet_pton(AF_INET, address.c_str(), &target.sin_addr) != 1) return -1;
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&target), sizeof target) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Splits "host[:port]" (the port defaulting to `defaultPort`).
std::pair<std::string, int> splitAuthority(std::string_view authority, int defaultPort) {
  // "m.example.test:8080" gives the host and 8080; without a colon the default port is used.
  auto colon = authority.rfind(':');
  if (colon == std::string_view::npos) return {std::string(authority), defaultPort};
  return {std::string(authority.substr(0, colon)),
          std::atoi(std::string(authority.substr(colon + 1)).c_str())};
}

// Copies bytes both ways until either side closes.
void pipeBoth(int a, int b) {
  pollfd fds[2] = {{a, POLLIN, 0}, {b, POLLIN, 0}};
  char buffer[16384];
  while (::poll(fds, 2, -1) > 0) {
    for (int i = 0; i < 2; ++i) {
      // poll() reports POLLHUP and POLLERR without being asked. Reading then returns the bytes
      // still queued, or a result of 0 or less that ends the copying.
      if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      ssize_t got = ::recv(fds[i].fd, buffer, sizeof buffer, 0);
      if (got <= 0 || !sendAll(fds[1 - i].fd, {buffer, static_cast<size_t>(got)})) return;
    }
  }
}

}  // namespace

// The mutex guards hosts, open and workers. The listener and port are set before the acceptor
// thread starts, and stopping is atomic because the accept loop reads it without the lock.
struct HostForwarder::State {
  int listener = -1;
  int port = 0;
  std::atomic<bool> stopping = false;
  std::thread acceptor;
  mutable std::mutex mutex;
  std::map<std::string, std::string> hosts;
  // Client and server sockets in use, which the destructor shuts down to wake their workers.
  std::set<int> open;
  std::vector<std::thread> workers;

  // The address to connect to for `host`: its mapping, or the host itself when it is an address.
  std::optional<std::string> addressFor(const std::string& host) const {
    std::lock_guard lock(mutex);
    if (auto found = hosts.find(host); found != hosts.end()) return found->second;
    in_addr parsed{};
    if (inet_pton(AF_INET, host.c_str(), &parsed) == 1) return host;
    return std::nullopt;
  }

  void track(int fd, bool add) {
    std::lock_guard lock(mutex);
    if (add) {
      open.insert(fd);
    } else {
      open.erase(fd);
    }
  }

  void serve(int client) {
    std::string head;
    char buffer[4096];
    // The head may arrive in pieces. The limit is checked before each read, so the text can pass
    // it by less than one buffer.
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < kMaxHead) {
      ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
      if (got <= 0) return;
      head.append(buffer, static_cast<size_t>(got));
    }
    auto headEnd = head.find("\r\n\r\n");
    if (headEnd == std::string::npos) return;
    // Bytes read beyond the head belong to the body or the tunnel; they are sent to the server
    // before the copying starts, or they would be lost.
    std::string rest = head.substr(headEnd + 4);
    std::istringstream lines(head.substr(0, headEnd));
    std::string requestLine;
    std::getline(lines, requestLine);
    if (!requestLine.empty() && requestLine.back() == '\r') requestLine.pop_back();
    std::istringstream words(requestLine);
    std::string method, target, version;
    words >> method >> target >> version;

    bool tunnel = method == "CONNECT";
    std::string authority, path = "/";
    if (tunnel) {
      authority = target;
    } else {
      constexpr std::string_view kHttp = "http://";
      if (!target.starts_with(kHttp)) return;
      auto slash = target.find('/', kHttp.size());
      authority = target.substr(kHttp.size(), slash - kHttp.size());
      if (slash != std::string::npos) path = target.substr(slash);
    }
    auto [host, port] = splitAuthority(authority, tunnel ? 443 : 80);
    auto address = addressFor(host);
    // Returning early makes the worker close the client, with no answer sent.
    if (!address) return;
    int server = connectTo(*address, port);
    if (server < 0) return;
    track(server, true);

    bool ready;
    if (tunnel) {
      ready =
          sendAll(client, "HTTP/1.1 200 Connection established\r\n\r\n") && sendAll(server, rest);
    } else {
      std::string forwarded = method + " " + path + " " + version + "\r\n";
      std::string line;
      // The request line has already been read from this stream, so only header lines are left.
      while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string name = line.substr(0, line.find(':'));
        for (auto& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // One request per connection: the client sees the close and opens a new one.
        if (name == "connection" || name == "proxy-connection" || name == "keep-alive") continue;
        forwarded += line + "\r\n";
      }
      // Asks the server to close after its answer, which is what ends pipeBoth() here.
      forwarded += "Connection: close\r\n\r\n";
      ready = sendAll(server, forwarded) && sendAll(server, rest);
    }
    if (ready) pipeBoth(client, server);
    // Taken off the list before closing: the system may reuse the number at once, and the
    // destructor would then shut down a stranger's socket.
    track(server, false);
    ::close(server);
  }

  void acceptLoop() {
    while (!stopping) {
      int client = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
      if (client < 0) {
        if (stopping) return;
        continue;
      }
      std::lock_guard lock(mutex);
      // Catches a connection accepted just as the destructor set the flag.
      if (stopping) {
        ::close(client);
        return;
      }
      open.insert(client);
      // A finished thread stays in the list until the destructor joins it.
      workers.emplace_back([this, client] {
        serve(client);
        track(client, false);
        ::close(client);
      });
    }
  }
};

HostForwarder::HostForwarder() : state_(std::make_shared<State>()) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  // The port was left at 0, so bind() picks a free one and getsockname() reads it back.
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(fd, 64) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    throw std::runtime_error("host forwarder: cannot listen on loopback");
  }
  state_->listener = fd;
  state_->port = ntohs(address.sin_port);
  state_->acceptor = std::thread([state = state_.get()] { state->acceptLoop(); });
}

// The order matters. The flag goes up first, so that the failing accept counts as the end; the
// acceptor is joined next, so that no worker is added after the list is taken.
HostForwarder::~HostForwarder() {
  state_->stopping = true;
  ::shutdown(state_->listener, SHUT_RDWR);
  state_->acceptor.join();
  std::vector<std::thread> workers;
  {
    std::lock_guard lock(state_->mutex);
    for (int fd : state_->open) ::shutdown(fd, SHUT_RDWR);
    workers.swap(state_->workers);
  }
  // Joined without the mutex, which each worker still needs in track() as it ends.
  for (auto& worker : workers) worker.join();
  ::close(state_->listener);
}

std::string HostForwarder::proxyUrl() const {
  return "http://127.0.0.1:" + std::to_string(state_->port);
}

void HostForwarder::mapHost(std::string host, std::string address) {
  std::lock_guard lock(state_->mutex);
  state_->hosts[std::move(host)] = std::move(address);
}

}  // namespace qvtest
