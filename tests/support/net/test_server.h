#pragma once
// A loopback HTTP or HTTPS server for tests. It answers from scripted replies (per method and
// path) or fixture files, records every request it receives, and misbehaves on demand: delays,
// answers held until the test opens a gate, bodies that stall half-way, dropped connections.
// The HTTPS variant presents a self-signed certificate made when the process first needs it, so
// clients that verify certificates refuse it unless told to trust it.
//
// Handlers run on the server's own threads; the test thread only scripts and reads records.

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qvtest {

using NameValueList = std::vector<std::pair<std::string, std::string>>;

// One request as it reached the server.
struct ReceivedRequest {
  struct Part {
    std::string name;
    std::string filename;  // empty for a plain field
    std::string contentType;
    NameValueList headers;
    std::string data;
  };

  std::string method;
  std::string path;          // as sent, without the query
  std::string query;         // the raw text after '?', as sent
  NameValueList queryItems;  // percent-decoded bytes, in order
  NameValueList headers;     // grouped by name (case-insensitive), values in arrival order
  std::string body;          // the raw bytes
  // Decoded from an application/x-www-form-urlencoded body: percent-decoded bytes, '+' as space.
  NameValueList form;
  // Parts of a multipart/form-data body, in order. multipartError explains a body the parser
  // refused (empty when the body was well formed or not multipart).
  std::vector<Part> parts;
  std::string multipartError;
  bool secure = false;

  // First value of a header (case-insensitive name); empty when missing.
  std::string header(std::string_view name) const;
  bool hasHeader(std::string_view name) const;
  size_t headerCount(std::string_view name) const;
  std::optional<std::string> queryValue(std::string_view name) const;
  std::optional<std::string> formValue(std::string_view name) const;
  const Part* part(std::string_view name) const;
};

// What the server answers to one request.
struct Reply {
  enum class Drop {
    None,
    // Closes the connection without sending a byte.
    WithoutAnswer,
    // Sends the head (with the full Content-Length) and `dropAfterBytes` of the body, then closes.
    AfterPartialBody,
  };

  int status = 200;
  std::string body;
  std::string contentType = "application/json; charset=utf-8";
  NameValueList headers;
  // Real time the server waits before answering (for the simulator and benchmarks; tests use
  // gates, which do not depend on the wall clock).
  std::chrono::milliseconds delay{0};
  // The whole answer waits until the test opens this gate (TestServer::openGate).
  std::string gate;
  // Sends the first `bodyGateAfterBytes` bytes of the body, then waits for this gate.
  std::string bodyGate;
  size_t bodyGateAfterBytes = 0;
  // Sends the body with chunked transfer encoding instead of a Content-Length.
  bool chunked = false;
  Drop drop = Drop::None;
  size_t dropAfterBytes = 0;

  static Reply json(std::string body, int status = 200);
  static Reply text(std::string body, std::string contentType = "text/plain; charset=utf-8");
  static Reply bytes(std::string body, std::string contentType);
  static Reply redirect(std::string location, int status = 302);
  static Reply withStatus(int code, std::string body = {});
};

class TestServer {
 public:
  enum class Scheme { Http, Https };
  using Handler = std::function<Reply(const ReceivedRequest&)>;

  // Starts listening on 127.0.0.1 at a free port.
  explicit TestServer(Scheme scheme = Scheme::Http);
  // Stops (see stop()).
  ~TestServer();
  TestServer(const TestServer&) = delete;
  TestServer& operator=(const TestServer&) = delete;

  Scheme scheme() const;
  int port() const;
  // "http://127.0.0.1:<port>" (or https).
  std::string baseUrl() const;
  // baseUrl() + path.
  std::string url(std::string_view path) const;
  // The same server under another host name (which the client maps to 127.0.0.1).
  std::string urlWithHost(std::string_view host, std::string_view path) const;

  // Opens every gate, drops open connections and stops listening; handlers already running end
  // before it returns and none starts after. A fixture whose handlers read its own members calls
  // it in TearDown: the server, as a member, stops only once other members may be gone.
  void stop();

  // Scripts the answer to `method` requests of `path` (exact, without query; a path ending in
  // "*" matches every path that starts with what precedes it). Later scripts replace earlier
  // ones for the same method and path. Unscripted requests get 404, or a fixture file for GET.
  void on(std::string method, std::string path, Reply reply);
  void on(std::string method, std::string path, Handler handler);
  // Answers unscripted GET requests with the file at directory + path (content type by extension).
  void serveFixtures(std::string directory);
  // Compresses text answers when the client accepts gzip (off by default, so Content-Length
  // equals the body's size).
  void setCompression(bool on);

  // Every request received so far, in arrival order.
  std::vector<ReceivedRequest> requests() const;
  size_t requestCount() const;
  // The latest request; fails the running test when there is none.
  ReceivedRequest lastRequest() const;
  // Requests of one path (without query), in arrival order.
  std::vector<ReceivedRequest> requestsFor(std::string_view path) const;
  void clearRequests();
  // Recording is on by default; long benchmark runs turn it off to keep memory flat.
  void setRecording(bool on);

  // Gates are closed until opened. Requests whose reply names a closed gate wait at it.
  void openGate(const std::string& name);
  void closeGate(const std::string& name);
  // How many requests are waiting at the gate now.
  size_t waitingAt(const std::string& name) const;

  // The server's certificate in PEM form (HTTPS only), for clients that must trust it.
  static const std::string& certificatePem();

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace qvtest
