#pragma once
// The sandbox server: one loopback HTTP server that plays every server role of the application
// (API, public site, log server, push-token server, web pages) from readable fixtures, with the
// little state a user would notice (the device id it issued, who is signed in). Every request to a
// signed route is checked as the listing platform would check it; a request that fails is refused
// with an error envelope and logged, so a signing fault shows at once.
//
// It plays the dealer's outside sites too, each on a host name of its own ("site6.localhost",
// which resolves to loopback): a route naming a "host" answers requests whose Host header names
// it, and a host with routes of its own answers nothing else. A route may set cookies
// ("setCookies": {"ptk": "qvdemo66001"}), refuse a request without them ("requireCookies",
// answered 403 and logged as refused), and redirect ("redirect": "http://site6.localhost:{port}/",
// answered 302 with its Location; "{server}" is the server's own address). Texts of JSON answers
// (a handler's too) may name "{server}" and "{port}" as well.
//
// A page (a route's "page") shows the values of the dealer whose cookie the request carries and
// the records its "fill" names (sim/server/PageFill.h): {"records": "cardetail", "key": "carid"}
// the record whose "carid" is the request's parameter of that name (a page of a record nobody
// holds is answered 404 with a page saying so), {"records": "owncars", "where": {"state": 1}} the
// records that match. A path may name parameters in braces ("/carinfo/{carid}.html"): it answers
// every path of that form that no plain or folder route answers, each part one segment long.
//
// The fixtures are routes.json and every routes/<subsystem>.json beside it, in the order of their
// names: each brings its routes, record sets and additions to an account of routes.json
// ("accounts": {"qvdemo": {"user": {fields}, "records": {set: file}}}). A path defined twice for
// one host and variant, a set defined twice and a faulty rule are faults naming the files.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace sandbox {

struct ServerOptions {
  std::filesystem::path fixtures;    // the folder of routes.json (resources/sandbox)
  std::filesystem::path dataFolder;  // where uploads are kept; made when missing
  int port = 0;                      // 0: any free loopback port
  // One line per request ("POST /wdx/v1/… 200 3 ms"), and why a request was refused.
  std::function<void(const std::string& line)> log;
  // Only refused requests and unknown paths reach `log` (a client that logs its own requests).
  bool logProblemsOnly = false;
  // Routes of routes.json marked with this "variant" take the place of the plain routes of their
  // paths (e.g. "no-advert": the start-up advert's route answers that there is none).
  std::string variant;
  // Fixtures read on the server's own thread once start() has bound the port, so that an
  // application started beside the server need not wait for them: requests that come meanwhile
  // are answered once they are read. A fault in them is then logged and answered to every
  // request (500, naming it) instead of thrown.
  bool loadWhenStarted = false;
};

struct LoggedRequest {
  std::string method;
  std::string path;
  int status = 0;
  std::string refusal;  // empty when the request passed its checks
  std::string host;     // as the request named it, without the port
};

// Where the sandbox hands out the analytics package's online parameters, as that package's own
// server would ({"turnOnRurUdu": "{\"minver\":\"3.2\",\"on\":true}"}): a route of
// routes/shop.json, whose variant "no-transport" switches the car transport off.
inline constexpr const char* kOnlineParametersPath = "/sandbox/online-parameters";

class SandboxServer {
 public:
  // Reads the fixtures (unless loadWhenStarted); throws std::runtime_error naming the file and the
  // fault when they are bad.
  explicit SandboxServer(ServerOptions options);
  ~SandboxServer();
  SandboxServer(const SandboxServer&) = delete;
  SandboxServer& operator=(const SandboxServer&) = delete;

  // Serves on its own thread until stop(); returns the bound port. Throws when it cannot bind.
  int start();
  void stop();
  int port() const;
  // "http://127.0.0.1:<port>"
  std::string address() const;

  std::vector<LoggedRequest> requests() const;
  int refusedCount() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace sandbox
