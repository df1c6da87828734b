#pragma once
// Where the per-request client and its endpoint catalogue send requests: one address per server
// role. These are configuration. Every role defaults to the local sandbox server
// ("http://127.0.0.1:8765", or $QV_SANDBOX_SERVER when set, or the one useSandbox names); the
// dealer's outside sites default to host names of their own on the sandbox's port
// ("http://login.site6.localhost:8765"), which resolve to loopback, so that the sandbox tells them
// apart by the Host header and keeps their cookies apart. The simulator's options and tests
// choose others with setAddress. Safe from any thread (the synchronous request may run off the
// main thread).

#include <string>
#include <vector>

class APIServers {
 public:
  enum Role {
    kApi,              // the application API server: almost every endpoint
    kApiTest,          // its test server, chosen by APIHelper::setHostType(1)
    kPublicSite,       // the public site API server: search, detail, prices, start-up ad...
    kMobilePages,      // the host of the mobile web pages whose addresses the catalogue builds
    kPushToken,        // the push-token collection server
    kDealerTool,       // the dealer-tool server
    kNewCarConfig,     // the new-car configuration page server
    kMainSite,         // home address of the used-car web site, sent as "Referer"
    kForumSite,        // home address of the forum web site, "Referer" of code-9 requests
    kSite6Login,       // site 6's dealer login host (its check code)
    kSite6BackOffice,  // site 6's dealer back office (contact persons, sell-car page, car types)
    kSite1Publishing,  // site 1's dealer publishing host
    kSite7Passport,    // site 7's sign-in host
    kSite3Passport,    // site 3's sign-in host, where its login template points
    kShareRedirect,    // the share service's redirect host
    kWebPages,         // the product's web-page server (wallet, points)
    kDownload,         // the download host of the diagnostics' speed test
    kCarTransport,     // the car-transport provider's page (a whole address)
  };

  static constexpr const char* kDefaultSandboxServer = "http://127.0.0.1:8765";
  static constexpr const char* kSandboxEnvironmentVariable = "QV_SANDBOX_SERVER";

  // The sandbox server's address, without a trailing slash.
  static std::string sandboxServer();
  // The role's address, without a trailing slash (paths begin with one).
  static std::string address(Role role);
  // Replaces the role's address; a trailing slash is dropped.
  static void setAddress(Role role, std::string address);
  // The API host the catalogue builds its addresses from: the application API server, or its test
  // server once useTestApiServer() was called (APIHelper::setHostType(1)); no way back but reset().
  static std::string apiHost();
  static void useTestApiServer();

  // Every role's default on the sandbox server at `address` instead of the one above.
  static void useSandbox(std::string address);
  // The eleven host names the diagnostics probe, in their order: four image hosts, the main image
  // host and its web host, the application API server, the public site API server, a
  // content-delivery host, one more image host and an outside site for reference.
  static std::vector<std::string> probeHosts();
  static void setProbeHosts(std::vector<std::string> hosts);

  // Every role back to its default, and the API host back to the application API server.
  static void reset();
};
