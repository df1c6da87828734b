#pragma once
// Where the per-request client and its endpoint catalogue send requests: one address per server
// role. These are configuration. Every role defaults to the local sandbox server
// ("http://127.0.0.1:8765", or $QV_SANDBOX_SERVER when set); the simulator's options and tests
// choose others with setAddress. Safe from any thread (the synchronous request may run off the
// main thread).

#include <string>

class APIServers {
 public:
  enum Role {
    kApi,           // the application API server: almost every endpoint
    kApiTest,       // its test server, chosen by APIHelper::setHostType(1)
    kPublicSite,    // the public site API server: search, detail, prices, start-up ad...
    kMobilePages,   // the host of the mobile web pages whose addresses the catalogue builds
    kPushToken,     // the push-token collection server
    kDealerTool,    // the dealer-tool server
    kNewCarConfig,  // the new-car configuration page server
    kMainSite,      // home address of the used-car web site, sent as "Referer"
    kForumSite,     // home address of the forum web site, "Referer" of code-9 requests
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

  // Every role back to its default, and the API host back to the application API server.
  static void reset();
};
