#pragma once
// A loopback HTTP proxy that connects to mapped addresses in place of host names, so a client that
// can only be given a proxy (the web engine: web::setNetworkProxy) reaches the test server under
// any host name. Plain requests are passed on with the path alone and "Connection: close";
// CONNECT opens a tunnel. Hosts neither mapped nor written as an address get their connection
// closed unanswered, which the client sees as a network failure.
//
//   qvtest::HostForwarder forwarder;
//   forwarder.mapHost("m.example.test", "127.0.0.1");
//   web::setNetworkProxy(forwarder.proxyUrl());

#include <memory>
#include <string>

namespace qvtest {

class HostForwarder {
 public:
  // Starts listening on 127.0.0.1 at a free port.
  HostForwarder();
  // Closes every connection and stops.
  ~HostForwarder();
  HostForwarder(const HostForwarder&) = delete;
  HostForwarder& operator=(const HostForwarder&) = delete;

  // "http://127.0.0.1:<port>".
  std::string proxyUrl() const;
  // Requests for `host` (any port) go to `address` at the same port.
  void mapHost(std::string host, std::string address);

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace qvtest
