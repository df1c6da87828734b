#pragma once
// Where the web engine sends its requests. Direct by default; tests and the simulator aim it at a
// loopback proxy that maps host names onto the local server (the web engine's counterpart of
// net::Connection::mapHost, which only the connections of platform/net obey).

#include <string>
#include <vector>

namespace web {

// Sends every request of every page through the HTTP proxy at `proxyUrl` ("http://127.0.0.1:8080"),
// except those to `directHosts`; an empty `proxyUrl` connects directly again. Takes effect for
// connections opened afterwards, also when no page exists yet.
void setNetworkProxy(std::string proxyUrl, std::vector<std::string> directHosts = {});

}  // namespace web
