#pragma once
// A loopback front for the sandbox's HTTP server. The application ends a multipart body with the
// closing delimiter and no line end, which the multipart grammar allows but the HTTP library
// refuses with 400; the front passes every request through to the library and completes such a
// body with the line end (and its Content-Length), so uploads reach the routes as a phone's
// server would take them. Answers go back byte for byte.

#include <memory>
#include <string>

namespace sandbox {

class MultipartFront {
 public:
  MultipartFront();
  ~MultipartFront();
  MultipartFront(const MultipartFront&) = delete;
  MultipartFront& operator=(const MultipartFront&) = delete;

  // Listens on 127.0.0.1:`port` (0: any free port) and forwards to 127.0.0.1:`upstreamPort` on
  // a thread of its own until stop(). Returns the port, or -1 when it cannot listen.
  int start(int port, int upstreamPort);
  // Closes the listener and every connection, and waits for their threads.
  void stop();

  // A request head and body as they go upstream: a multipart body that ends with "--" gets its
  // line end, and the head's Content-Length follows. Exposed for tests.
  static void completeMultipart(std::string& head, std::string& body);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace sandbox
