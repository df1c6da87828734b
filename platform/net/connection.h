#pragma once
// One HTTP or HTTPS exchange, run on the main loop, with every event reported there in order:
// upload progress while the body goes out, the response head, data chunks, then exactly one of
// finish or failure. Failures are base::Error values of net::kErrorDomain (errors.h) with the
// transport's error underneath.
//
// Redirects are followed (cookies and the certificate rule apply to every hop); the response's
// url is the final address. Certificates are verified as TlsPolicy says.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/error.h"
#include "platform/net/http.h"

namespace net {

// What a connection reports. An empty slot is skipped.
struct ConnectionHandlers {
  std::function<void(const Response&)> response;
  // A chunk of the (content-decoded) body.
  std::function<void(std::string_view data)> data;
  // Bytes written in this step, in total so far, and the body's size.
  std::function<void(std::int64_t bytesWritten, std::int64_t totalBytesWritten,
                     std::int64_t totalBytesExpectedToWrite)>
      uploadProgress;
  std::function<void()> finish;
  std::function<void(const base::Error&)> failure;
};

// The whole answer of a synchronous request.
struct SynchronousResult {
  std::optional<Response> response;  // absent when no answer came
  std::string data;                  // the bytes received, also those before a failure
  std::optional<base::Error> error;
};

// One exchange as it ended, for logs: status 0 when no answer came (then `error` says why).
struct ExchangeRecord {
  std::string method;
  std::string url;
  int statusCode = 0;
  std::optional<base::Error> error;
  double seconds = 0;  // from start to the end, on the real clock
};

class Connection {
 public:
  enum class CancelNotice {
    None,     // nothing more is reported
    Failure,  // one failure with kErrorCancelled is reported, on the main loop, and nothing else
  };
  using Factory = std::function<std::shared_ptr<Connection>(Request, ConnectionHandlers)>;

  virtual ~Connection() = default;

  // Starts `request` now (call on the main thread). The exchange keeps the connection and its
  // handlers alive until its last event; the handlers are released after it.
  static std::shared_ptr<Connection> start(Request request, ConnectionHandlers handlers);
  // Sends `request` and blocks the calling thread until the answer is complete. Nothing runs on
  // the main loop, so any thread may call it; the time-out is measured on the real clock.
  static SynchronousResult sendSynchronousRequest(Request request);

  // Ends the exchange; after it returns, no event is reported except as `notice` says. Call on
  // the main thread; safe from inside any handler of this connection; nothing after the end.
  virtual void cancel(CancelNotice notice = CancelNotice::None) = 0;
  // True from start until the last event has been reported or cancel() was called.
  virtual bool isRunning() const = 0;
  virtual const Request& originalRequest() const = 0;

  // Hooks for tests and the simulator; process-wide.
  // Connections come from `factory` (a test double) until it is reset with nullptr.
  static void setFactory(Factory factory);
  // Connects to `address` whenever an address names `host` (certificates are still checked
  // against `host`), so tests can give the loopback server any host name.
  static void mapHost(std::string host, std::string address);
  static void clearHostMappings();
  // Tells `observer` of every exchange when it ends: on the main loop, or on the calling thread
  // of a synchronous request. Cancelled exchanges are not told. nullptr: nobody is told.
  static void setExchangeObserver(std::function<void(const ExchangeRecord&)> observer);
  // Cancels every running connection without notice; libcurl has let go of them when it returns
  // (tests end with it).
  static void cancelAll();
  // How many exchanges start() began are still running (main thread): the simulator's scripts
  // await them before their clock moves on.
  static size_t runningCount();
  // The requests of those exchanges, oldest first (main thread): what a wait for the network
  // names when it ends too soon.
  static std::vector<Request> runningRequests();
};

}  // namespace net
