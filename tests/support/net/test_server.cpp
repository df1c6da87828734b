/*
 * Runs an httplib server on a loopback port and answers from what the test has set up. A request
 * first passes a pre-routing step that hides its content type; then serve() records it, finds the
 * reply in the scripts or the fixture folder, and applies the delay, gates, drops and chunking the
 * reply asks for. Server threads and the test's thread share one State, whose mutex guards the
 * scripts, records and gates. Stopping has to open the way for requests held at a gate before the
 * server's threads can be joined.
 */
#include "tests/support/net/test_server.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

#include "tests/support/net/test_certificate.h"

namespace qvtest {
namespace {

// HTTP header names ignore case. The casts matter because tolower() is undefined for negative char
// values.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Broken escapes are kept as they stand: "%zz" stays "%zz", while "a%20b+c" becomes "a b c" when
// plus means space.
std::string percentDecode(std::string_view text, bool plusIsSpace) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    // Both digits must lie inside the text; for "%41" the check is 2 < 3.
    if (c == '%' && i + 2 < text.size()) {
      int high = hexValue(text[i + 1]);
      int low = hexValue(text[i + 2]);
      if (high >= 0 && low >= 0) {
        out.push_back(static_cast<char>(high * 16 + low));
        i += 2;
        continue;
      }
    }
    out.push_back(plusIsSpace && c == '+' ? ' ' : c);
  }
  return out;
}

// Splits first and decodes afterwards, so an encoded "&" or "=" stays inside its value.
// "a=1&&b&c=x%3Dy" gives a with "1", b with an empty value and c with "x=y". Repeated names are
// all kept, in order.
NameValueList decodePairs(std::string_view text) {
  NameValueList pairs;
  size_t start = 0;
  while (start <= text.size() && !text.empty()) {
    size_t end = text.find('&', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view item = text.substr(start, end - start);
    if (!item.empty()) {
      size_t equals = item.find('=');
      std::string_view name = item.substr(0, equals);
      std::string_view value =
          equals == std::string_view::npos ? std::string_view() : item.substr(equals + 1);
      pairs.emplace_back(percentDecode(name, true), percentDecode(value, true));
    }
    // After the last item this is one past the size, which ends the loop; after a trailing "&" one
    // more round finds an empty item and skips it.
    start = end + 1;
  }
  return pairs;
}

// Returns the first match, by exact case; nullopt tells a missing name from one with an empty
// value.
std::optional<std::string> find(const NameValueList& list, std::string_view name) {
  for (const auto& [key, value] : list) {
    if (key == name) return value;
  }
  return std::nullopt;
}

// The value of a parameter (`name="value"` or `name=value`) in a header such as
// Content-Disposition or Content-Type.
std::optional<std::string> headerParameter(std::string_view header, std::string_view name) {
  size_t pos = 0;
  // Starting at a semicolon passes over the leading value, such as "form-data".
  while ((pos = header.find(';', pos)) != std::string_view::npos) {
    ++pos;
    while (pos < header.size() && header[pos] == ' ') ++pos;
    // The name must begin right after the spaces and be followed by "=", so looking for "name"
    // does not stop at "filename".
    if (header.substr(pos, name.size()) != name || pos + name.size() >= header.size() ||
        header[pos + name.size()] != '=') {
      continue;
    }
    size_t valueStart = pos + name.size() + 1;
    if (valueStart < header.size() && header[valueStart] == '"') {
      size_t close = header.find('"', valueStart + 1);
      if (close == std::string_view::npos) return std::nullopt;
      // A quoted value runs to the next quote and may hold semicolons, which would end an unquoted
      // one.
      return std::string(header.substr(valueStart + 1, close - valueStart - 1));
    }
    size_t end = header.find(';', valueStart);
    return std::string(header.substr(
        valueStart, end == std::string_view::npos ? std::string_view::npos : end - valueStart));
  }
  return std::nullopt;
}

// Parses a multipart/form-data body strictly: every delimiter, part head and CRLF must be where
// RFC 7578 puts them, so a client that is a byte off is caught.
std::string parseMultipart(const std::string& body, const std::string& boundary,
                           std::vector<ReceivedRequest::Part>& parts) {
  // The returned text says what is wrong and is empty on success; parts read before an error stay
  // in the list. For boundary "X" the body starts with "--X" and CRLF, and each later delimiter is
  // CRLF and "--X".
  const std::string first = "--" + boundary + "\r\n";
  const std::string delimiter = "\r\n--" + boundary;
  if (body.compare(0, first.size(), first) != 0) return "body does not start with the boundary";
  size_t pos = first.size();
  for (;;) {
    size_t headEnd = body.find("\r\n\r\n", pos);
    if (headEnd == std::string::npos) return "part head without an empty line";
    ReceivedRequest::Part part;
    std::string_view head(body.data() + pos, headEnd - pos);
    size_t lineStart = 0;
    // Past the last line lineStart becomes the head's size plus 2, which ends the loop. An empty
    // head still gets one round and fails for want of a colon.
    while (lineStart <= head.size()) {
      size_t lineEnd = head.find("\r\n", lineStart);
      if (lineEnd == std::string_view::npos) lineEnd = head.size();
      std::string_view line = head.substr(lineStart, lineEnd - lineStart);
      size_t colon = line.find(':');
      if (colon == std::string_view::npos) return "part head line without a colon";
      std::string name(line.substr(0, colon));
      std::string_view value = line.substr(colon + 1);
      while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
      part.headers.emplace_back(name, std::string(value));
      if (equalsIgnoringCase(name, "Content-Disposition")) {
        if (value.substr(0, 9) != "form-data") return "disposition is not form-data";
        auto fieldName = headerParameter(value, "name");
        if (!fieldName) return "part without a name";
        part.name = *fieldName;
        part.filename = headerParameter(value, "filename").value_or("");
      } else if (equalsIgnoringCase(name, "Content-Type")) {
        part.contentType = std::string(value);
      }
      lineStart = lineEnd + 2;
    }
    size_t dataStart = headEnd + 4;
    // The CRLF before a delimiter belongs to the delimiter, so it is not part of the data; other
    // line breaks in the data are kept.
    size_t dataEnd = body.find(delimiter, dataStart);
    if (dataEnd == std::string::npos) return "part without a closing delimiter";
    part.data = body.substr(dataStart, dataEnd - dataStart);
    parts.push_back(std::move(part));
    pos = dataEnd + delimiter.size();
    if (body.compare(pos, 2, "--") == 0) {
      pos += 2;
      // A final CRLF is customary; anything else after the close is an error.
      if (pos == body.size() || body.compare(pos, std::string::npos, "\r\n") == 0) return {};
      return "bytes after the closing delimiter";
    }
    if (body.compare(pos, 2, "\r\n") != 0) return "delimiter not followed by CRLF";
    // Steps over the CRLF to the next part's head.
    pos += 2;
  }
}

std::string mimeTypeFor(const std::string& path) {
  static const std::map<std::string, std::string> types = {
      {".json", "application/json; charset=utf-8"},
      {".html", "text/html; charset=utf-8"},
      {".txt", "text/plain; charset=utf-8"},
      {".png", "image/png"},
      {".jpg", "image/jpeg"},
      {".jpeg", "image/jpeg"},
      {".gif", "image/gif"},
      {".xml", "text/xml"},
      {".plist", "application/x-plist"},
      {".js", "application/javascript"},
  };
  // Only the text from the last dot counts, in exact case, so "a.min.js" is looked up as ".js".
  size_t dot = path.rfind('.');
  if (dot != std::string::npos) {
    auto it = types.find(path.substr(dot));
    if (it != types.end()) return it->second;
  }
  return "application/octet-stream";
}

// The accepted socket that serves a plain-HTTP request: the one whose own port is the server's
// and whose peer port is the client's. httplib does not hand it to handlers.
int findServerSocket(int localPort, int remotePort) {
  DIR* dir = ::opendir("/proc/self/fd");
  if (!dir) return -1;
  int found = -1;
  while (dirent* entry = ::readdir(dir)) {
    int fd = std::atoi(entry->d_name);
    // Skips the standard streams, and also "." and "..", which atoi() turns into 0.
    if (fd <= 2) continue;
    sockaddr_storage local{}, peer{};
    socklen_t localLength = sizeof(local), peerLength = sizeof(peer);
    // Fails for descriptors that are not sockets, such as files and the directory being read.
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localLength) != 0) continue;
    if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerLength) != 0) continue;
    if (local.ss_family != AF_INET || peer.ss_family != AF_INET) continue;
    auto* local4 = reinterpret_cast<sockaddr_in*>(&local);
    auto* peer4 = reinterpret_cast<sockaddr_in*>(&peer);
    // A client in this same process has a socket with the two ports swapped, so the sides must not
    // be mixed up.
    if (ntohs(local4->sin_port) == localPort && ntohs(peer4->sin_port) == remotePort) {
      found = fd;
      break;
    }
  }
  ::closedir(dir);
  return found;
}

// Every accepted socket of the server listening on `localPort`.
std::vector<int> serverSockets(int localPort) {
  std::vector<int> sockets;
  DIR* dir = ::opendir("/proc/self/fd");
  if (!dir) return sockets;
  while (dirent* entry = ::readdir(dir)) {
    int fd = std::atoi(entry->d_name);
    if (fd <= 2) continue;
    sockaddr_storage local{}, peer{};
    socklen_t localLength = sizeof(local), peerLength = sizeof(peer);
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localLength) != 0) continue;
    // The listening socket has no peer and drops out here, leaving connections only.
    if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerLength) != 0) continue;
    if (local.ss_family != AF_INET) continue;
    if (ntohs(reinterpret_cast<sockaddr_in*>(&local)->sin_port) == localPort) {
      sockets.push_back(fd);
    }
  }
  ::closedir(dir);
  return sockets;
}

struct Script {
  std::string method;
  std::string path;
  TestServer::Handler handler;
};

}  // namespace

// Shared by httplib's threads and the test's. The members from the mutex down are used under it,
// while the server and its port are set up in start() before any request can arrive.
struct TestServer::State {
  Scheme scheme = Scheme::Http;
  std::unique_ptr<httplib::Server> server;
  std::thread listener;
  // Lets start() stop waiting when the listener returns without ever having run.
  std::atomic<bool> listenerEnded{false};
  int port = 0;

  mutable std::mutex mutex;
  std::condition_variable gatesChanged;
  std::vector<Script> scripts;
  std::string fixtures;
  bool compression = false;
  bool recording = true;
  std::vector<ReceivedRequest> received;
  std::set<std::string> openGates;
  // How many requests are held at each gate now.
  std::map<std::string, size_t> waiting;
  bool stopping = false;

  // Waits until `gate` is open or the server stops; false when stopping.
  bool waitAtGate(const std::string& gate) {
    std::unique_lock lock(mutex);
    // Counted under the lock that the wait then releases, so a test that sees the request waiting
    // and opens the gate cannot be missed.
    ++waiting[gate];
    gatesChanged.wait(lock, [&] { return stopping || openGates.count(gate) > 0; });
    --waiting[gate];
    return !stopping;
  }

  std::optional<Handler> scriptFor(const std::string& method, const std::string& path) const {
    std::lock_guard lock(mutex);
    // Newest first, so a later script overrides an earlier one for the same path. The handler is
    // returned as a copy and runs without the mutex, so it may itself call the server's locking
    // methods.
    for (auto it = scripts.rbegin(); it != scripts.rend(); ++it) {
      if (it->method != method) continue;
      const std::string& pattern = it->path;
      bool matches = pattern == path;
      if (!matches && !pattern.empty() && pattern.back() == '*') {
        matches = path.compare(0, pattern.size() - 1, pattern, 0, pattern.size() - 1) == 0;
      }
      if (matches) return it->handler;
    }
    return std::nullopt;
  }

  ReceivedRequest record(const httplib::Request& request, const std::string& contentType) {
    ReceivedRequest received;
    received.method = request.method;
    size_t question = request.target.find('?');
    // Taken from the raw target, so the path keeps its percent escapes: "/a%20b?x=1" gives
    // "/a%20b" and "x=1".
    received.path = request.target.substr(0, question);
    if (question != std::string::npos) received.query = request.target.substr(question + 1);
    received.queryItems = decodePairs(received.query);
    for (const auto& [name, value] : request.headers) {
      // The server's own bookkeeping headers are not what the client sent.
      if (name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" ||
          name == "LOCAL_PORT") {
        continue;
      }
      received.headers.emplace_back(name, value);
    }
    for (auto& [name, value] : received.headers) {
      if (equalsIgnoringCase(name, "Content-Type")) value = contentType;
    }
    received.body = request.body;
    received.secure = scheme == Scheme::Https;
    if (contentType.rfind("application/x-www-form-urlencoded", 0) == 0) {
      received.form = decodePairs(received.body);
    } else if (contentType.rfind("multipart/form-data", 0) == 0) {
      auto boundary = headerParameter(contentType, "boundary");
      // A malformed body does not stop the request: the error is kept beside the parts for the
      // test to check.
      received.multipartError = boundary ? parseMultipart(received.body, *boundary, received.parts)
                                         : "no boundary in the content type";
    }
    std::lock_guard lock(mutex);
    // With recording off the request is still parsed and answered, just not kept.
    if (recording) this->received.push_back(received);
    return received;
  }

  Reply answer(const ReceivedRequest& request) {
    // A script wins over a fixture file of the same path, and methods other than GET and HEAD get
    // no fixture.
    if (auto handler = scriptFor(request.method, request.path)) return (*handler)(request);
    if (request.method == "GET" || request.method == "HEAD") {
      std::string directory;
      {
        std::lock_guard lock(mutex);
        // Copied so that the file is read without holding the lock.
        directory = fixtures;
      }
      // A path containing ".." goes straight to the 404.
      if (!directory.empty() && request.path.find("..") == std::string::npos) {
        std::ifstream file(directory + request.path, std::ios::binary);
        if (file) {
          std::ostringstream content;
          content << file.rdbuf();
          return Reply::bytes(content.str(), mimeTypeFor(request.path));
        }
      }
    }
    return Reply::withStatus(404, "not found");
  }

  void dropConnection(const httplib::Request& request) {
    int fd = -1;
    if (request.ssl) {
      // The TLS session knows its socket; a plain connection has to be found by its ports.
      fd = SSL_get_fd(request.ssl);
    } else {
      fd = findServerSocket(request.local_port, request.remote_port);
    }
    // Shut down rather than closed, because httplib still owns the descriptor and closes it later.
    // Closing it here would free the number for another socket while httplib still uses it.
    if (fd >= 0) ::shutdown(fd, SHUT_RDWR);
  }

  void serve(const httplib::Request& request, httplib::Response& response) {
    bool stopped;
    {
      std::lock_guard lock(mutex);
      stopped = stopping;
    }
    // The fixture state a handler reads may be going away once the server stops.
    if (stopped) {
      dropConnection(request);
      return;
    }
    // The pre-routing step hid the real content type from httplib (see start()).
    std::string contentType = request.get_header_value("X-Qv-Content-Type");
    // Recorded before any delay or gate, so a test can look at a request whose answer is still
    // held back.
    ReceivedRequest received = record(request, contentType);
    Reply reply = answer(received);

    if (reply.delay.count() > 0) std::this_thread::sleep_for(reply.delay);
    // False means the server is stopping, so no answer is filled in.
    if (!reply.gate.empty() && !waitAtGate(reply.gate)) return;
    if (reply.drop == Reply::Drop::WithoutAnswer) {
      dropConnection(request);
      return;
    }

    response.status = reply.status;
    for (const auto& [name, value] : reply.headers) response.set_header(name, value);
    // A redirect without a body goes out with its status and headers alone; the body options below
    // do not apply to it.
    if (reply.status >= 300 && reply.status < 400 && reply.body.empty()) return;

    // The content providers run after this function has returned, so they share ownership of the
    // body.
    auto body = std::make_shared<std::string>(std::move(reply.body));
    if (reply.drop == Reply::Drop::AfterPartialBody) {
      // The full length is announced but only this much is sent. With a body of 10 bytes and a
      // drop after 4, the client expects 10, gets 4 and sees the connection end.
      size_t keep = std::min(reply.dropAfterBytes, body->size());
      response.set_content_provider(
          body->size(), reply.contentType,
          [this, body, keep, &request](size_t offset, size_t, httplib::DataSink& sink) {
            if (offset < keep) return sink.write(body->data() + offset, keep - offset);
            dropConnection(request);
            return false;
          });
      return;
    }
    if (!reply.bodyGate.empty()) {
      // Capped at the body's size, so a gate set beyond the end stays within it.
      size_t before = std::min(reply.bodyGateAfterBytes, body->size());
      std::string gate = reply.bodyGate;
      // Called again with a growing offset. For 10 bytes gated after 4, offset 0 sends 4 bytes,
      // offset 4 waits at the gate and then sends the other 6. With 0 bytes before the gate, the
      // first call waits.
      auto provide = [this, body, before, gate](size_t offset, httplib::DataSink& sink) {
        if (offset < before) return sink.write(body->data() + offset, before - offset);
        if (offset == before && !waitAtGate(gate)) return false;
        if (offset < body->size()) return sink.write(body->data() + offset, body->size() - offset);
        return false;
      };
      if (reply.chunked) {
        // A chunked answer announces no length, so done() has to mark its end.
        response.set_chunked_content_provider(
            reply.contentType, [provide, body](size_t offset, httplib::DataSink& sink) {
              if (offset >= body->size()) {
                sink.done();
                return true;
              }
              return provide(offset, sink);
            });
      } else {
        // Here the length is announced, and httplib stops asking once that much is sent.
        response.set_content_provider(body->size(), reply.contentType,
                                      [provide](size_t offset, size_t, httplib::DataSink& sink) {
                                        return provide(offset, sink);
                                      });
      }
      return;
    }
    if (reply.chunked) {
      response.set_chunked_content_provider(
          reply.contentType, [body](size_t offset, httplib::DataSink& sink) {
            if (offset < body->size())
              return sink.write(body->data() + offset, body->size() - offset);
            sink.done();
            return true;
          });
      return;
    }
    response.set_content(*body, reply.contentType);
  }

  // Returns once the server accepts connections or its listener has ended, and throws when no port
  // can be bound.
  void start() {
    if (scheme == Scheme::Https) {
      const auto& certificate = TestCertificate::shared();
      server = std::make_unique<httplib::SSLServer>(certificate.certificate, certificate.key);
    } else {
      server = std::make_unique<httplib::Server>();
    }
    // Gated requests hold a thread each; tests hold more than the library's default of eight.
    server->new_task_queue = [] { return new httplib::ThreadPool(32); };
    // Seconds that an idle connection may stay open.
    server->set_keep_alive_timeout(2);
    // The head and the body go out in separate writes; with Nagle's algorithm the body would wait
    // for the client's delayed acknowledgement.
    server->set_tcp_nodelay(true);
    server->set_pre_routing_handler([this](const httplib::Request& request, httplib::Response&) {
      // httplib parses multipart bodies itself and then keeps no raw bytes; tests need the raw
      // bytes, so the content type goes into a private header while httplib reads the body.
      // The request object is not const inside the server; only the handler's view is.
      auto& mutableRequest = const_cast<httplib::Request&>(request);
      std::string contentType = request.get_header_value("Content-Type");
      mutableRequest.headers.erase("Content-Type");
      mutableRequest.set_header("X-Qv-Content-Type", contentType);
      if (!contentType.empty())
        mutableRequest.set_header("Content-Type", "application/octet-stream");
      bool compress;
      {
        std::lock_guard lock(mutex);
        compress = compression;
      }
      // Without this header httplib sends the body uncompressed. It is removed before recording,
      // so recorded requests lack it unless compression is on.
      if (!compress) mutableRequest.headers.erase("Accept-Encoding");
      return httplib::Server::HandlerResponse::Unhandled;
    });
    auto handler = [this](const httplib::Request& request, httplib::Response& response) {
      serve(request, response);
    };
    // One handler takes every path, and the choice among scripts is made in answer(). httplib
    // sends HEAD requests to the GET handlers too.
    server->Get(".*", handler);
    server->Post(".*", handler);
    server->Put(".*", handler);
    server->Patch(".*", handler);
    server->Delete(".*", handler);
    server->Options(".*", handler);
    // Bound before the listener thread starts, so the port is known to the test as soon as the
    // constructor returns.
    port = server->bind_to_any_port("127.0.0.1");
    if (port <= 0) throw std::runtime_error("test server: cannot bind");
    listener = std::thread([this] {
      server->listen_after_bind();
      listenerEnded = true;
    });
    // stop() only reaches a server whose accept loop is running.
    while (!server->is_running() && !listenerEnded) std::this_thread::yield();
  }

  void stop() {
    {
      std::lock_guard lock(mutex);
      // Makes a second call harmless, as when a test stops the server and the destructor does so
      // again.
      if (stopping) return;
      stopping = true;
    }
    // Comes before the join: a request held at a gate keeps its thread busy, and the listener
    // could not finish.
    gatesChanged.notify_all();
    server->stop();
    // Keep-alive connections would otherwise hold their threads until the idle time-out.
    for (int fd : serverSockets(port)) ::shutdown(fd, SHUT_RDWR);
    // The listener thread uses the server object, so it must end before the object is destroyed.
    if (listener.joinable()) listener.join();
    server.reset();
  }
};

// ReceivedRequest

std::string ReceivedRequest::header(std::string_view name) const {
  // Gives the first of several equal names. A missing header and an empty one both give an empty
  // string; hasHeader() tells them apart.
  for (const auto& [key, value] : headers) {
    if (equalsIgnoringCase(key, name)) return value;
  }
  return {};
}

bool ReceivedRequest::hasHeader(std::string_view name) const { return headerCount(name) > 0; }

size_t ReceivedRequest::headerCount(std::string_view name) const {
  return static_cast<size_t>(std::count_if(headers.begin(), headers.end(), [&](const auto& pair) {
    return equalsIgnoringCase(pair.first, name);
  }));
}

std::optional<std::string> ReceivedRequest::queryValue(std::string_view name) const {
  return find(queryItems, name);
}

std::optional<std::string> ReceivedRequest::formValue(std::string_view name) const {
  return find(form, name);
}

// The pointer leads into this request's own parts, so it must not outlive the request; keep the
// copy from requests() or lastRequest() in a variable.
const ReceivedRequest::Part* ReceivedRequest::part(std::string_view name) const {
  for (const auto& part : parts) {
    if (part.name == name) return &part;
  }
  return nullptr;
}

// Reply

Reply Reply::json(std::string body, int status) {
  Reply reply;
  reply.status = status;
  reply.body = std::move(body);
  return reply;
}

Reply Reply::text(std::string body, std::string contentType) {
  return bytes(std::move(body), std::move(contentType));
}

Reply Reply::bytes(std::string body, std::string contentType) {
  Reply reply;
  reply.body = std::move(body);
  reply.contentType = std::move(contentType);
  return reply;
}

Reply Reply::redirect(std::string location, int status) {
  Reply reply;
  reply.status = status;
  // The body stays empty, so with a 3xx status serve() sends the headers alone.
  reply.headers.emplace_back("Location", std::move(location));
  return reply;
}

Reply Reply::withStatus(int code, std::string body) {
  Reply reply = text(std::move(body));
  reply.status = code;
  return reply;
}

// TestServer

TestServer::TestServer(Scheme scheme) : state_(std::make_shared<State>()) {
  // Set before start(), which picks the TLS or the plain server by it.
  state_->scheme = scheme;
  state_->start();
}

TestServer::~TestServer() { stop(); }

void TestServer::stop() { state_->stop(); }

TestServer::Scheme TestServer::scheme() const { return state_->scheme; }

int TestServer::port() const { return state_->port; }

std::string TestServer::baseUrl() const { return urlWithHost("127.0.0.1", ""); }

std::string TestServer::url(std::string_view path) const { return baseUrl() + std::string(path); }

std::string TestServer::urlWithHost(std::string_view host, std::string_view path) const {
  return std::string(state_->scheme == Scheme::Https ? "https://" : "http://") + std::string(host) +
         ":" + std::to_string(state_->port) + std::string(path);
}

void TestServer::on(std::string method, std::string path, Reply reply) {
  // Each request gets its own copy of the reply, as serve() moves the body out of the one it
  // receives.
  on(std::move(method), std::move(path), [reply](const ReceivedRequest&) { return reply; });
}

void TestServer::on(std::string method, std::string path, Handler handler) {
  std::lock_guard lock(state_->mutex);
  // Added without removing earlier scripts for the path; scriptFor() searches from the end, so
  // this one wins.
  state_->scripts.push_back({std::move(method), std::move(path), std::move(handler)});
}

void TestServer::serveFixtures(std::string directory) {
  std::lock_guard lock(state_->mutex);
  state_->fixtures = std::move(directory);
}

void TestServer::setCompression(bool on) {
  std::lock_guard lock(state_->mutex);
  state_->compression = on;
}

std::vector<ReceivedRequest> TestServer::requests() const {
  std::lock_guard lock(state_->mutex);
  // A copy, so the caller's list does not change as more requests come in.
  return state_->received;
}

size_t TestServer::requestCount() const {
  std::lock_guard lock(state_->mutex);
  return state_->received.size();
}

ReceivedRequest TestServer::lastRequest() const {
  std::lock_guard lock(state_->mutex);
  if (state_->received.empty()) {
    // Fails the test but lets it go on with an empty request, as back() on an empty list is
    // undefined.
    ADD_FAILURE() << "the test server has received no request";
    return {};
  }
  return state_->received.back();
}

std::vector<ReceivedRequest> TestServer::requestsFor(std::string_view path) const {
  std::lock_guard lock(state_->mutex);
  std::vector<ReceivedRequest> result;
  for (const auto& request : state_->received) {
    // Compares the path without its query, so "/a" also finds "/a?x=1".
    if (request.path == path) result.push_back(request);
  }
  return result;
}

void TestServer::clearRequests() {
  std::lock_guard lock(state_->mutex);
  // Only the records go; scripts and gates stay as they are.
  state_->received.clear();
}

void TestServer::setRecording(bool on) {
  std::lock_guard lock(state_->mutex);
  state_->recording = on;
}

void TestServer::openGate(const std::string& name) {
  {
    std::lock_guard lock(state_->mutex);
    // The gate stays open until closeGate(), so requests that arrive later pass without waiting,
    // and it may be opened before the first one comes.
    state_->openGates.insert(name);
  }
  // All gates share one condition variable, so every waiter wakes and checks its own gate again.
  state_->gatesChanged.notify_all();
}

void TestServer::closeGate(const std::string& name) {
  std::lock_guard lock(state_->mutex);
  // Requests already let through go on; later ones wait again.
  state_->openGates.erase(name);
}

size_t TestServer::waitingAt(const std::string& name) const {
  std::lock_guard lock(state_->mutex);
  // Looked up with find(), so asking about a gate nobody has reached gives 0 and adds no entry.
  auto it = state_->waiting.find(name);
  return it == state_->waiting.end() ? 0 : it->second;
}

const std::string& TestServer::certificatePem() { return TestCertificate::shared().pem; }

}  // namespace qvtest
