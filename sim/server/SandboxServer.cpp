#include "sim/server/SandboxServer.h"

#include <fcntl.h>
#include <httplib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "sim/server/MultipartFront.h"
#include "sim/server/PageFill.h"
#include "sim/server/QueryEngine.h"
#include "sim/server/RequestCheck.h"
#include "sim/server/SandboxHandlers.h"

namespace sandbox {
namespace {

using Json = nlohmann::ordered_json;
namespace fs = std::filesystem;

constexpr int kRefusedCode = 1001;

// A page whose record (a car, say) the sandbox does not hold.
constexpr const char* kNoRecordPage =
    "<!DOCTYPE html><html lang=\"zh-CN\"><head><meta charset=\"utf-8\">"
    "<meta name=\"viewport\" content=\"width=device-width\"><title>页面不存在</title></head>"
    "<body><p style=\"margin-top:40%;text-align:center;color:#8d8e90\">该信息不存在或已下架</p>"
    "</body></html>";

Json envelope(int code, const std::string& message, Json result = nullptr) {
  return Json{{"returncode", code}, {"message", message}, {"result", std::move(result)}};
}

Json envelope(const Outcome& outcome) {
  if (outcome.bare) return *outcome.bare;
  return envelope(outcome.code, outcome.message, outcome.result);
}

std::string readFile(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot read " + path.string());
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// What the dealer uploads is as private as the application's own files: the server's data folder
// and its folders are the user's alone (0700), and so is each file, from its creation (0600).
void makePrivateFolder(const fs::path& data, const fs::path& folder) {
  fs::create_directories(folder);
  fs::path at = data;
  fs::permissions(at, fs::perms::owner_all);
  for (const auto& part : folder.lexically_relative(data)) {
    at /= part;
    fs::permissions(at, fs::perms::owner_all);
  }
}

bool writePrivateFile(const fs::path& path, const std::string& bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  // A file already there keeps the mode it had; uploads are never meant to be readable by others.
  bool written = ::fchmod(fd, 0600) == 0;
  for (size_t done = 0; written && done < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    written = n > 0;
    if (written) done += size_t(n);
  }
  return ::close(fd) == 0 && written;
}

Json readJson(const fs::path& path) {
  try {
    return Json::parse(readFile(path));
  } catch (const Json::exception& error) {
    throw std::runtime_error(path.string() + ": " + error.what());
  }
}

// Texts of fixed answers may name the server's own address, which is known only once it listens
// (an advert's picture, a page to open).
constexpr std::string_view kOwnAddress = "{server}";
// A redirect to another host of the server names its port ("http://site6.localhost:{port}/").
constexpr std::string_view kOwnPort = "{port}";

void replaceAll(std::string& text, std::string_view what, const std::string& by) {
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + by.size()))
    text.replace(at, what.size(), by);
}

// Photo lists join several addresses in one text, so every occurrence is filled; addresses on the
// outside sites' hosts name the port alone.
void fillOwnAddress(Json& value, const std::string& address) {
  if (value.is_string()) {
    std::string& text = value.get_ref<std::string&>();
    replaceAll(text, kOwnAddress, address);
    replaceAll(text, kOwnPort, address.substr(address.rfind(':') + 1));
  } else if (value.is_structured()) {
    for (auto& item : value) fillOwnAddress(item, address);
  }
}

// Files served as they are, by extension.
std::string contentTypeOf(const fs::path& file) {
  const std::string extension = file.extension().string();
  if (extension == ".html") return "text/html; charset=utf-8";
  if (extension == ".png") return "image/png";
  if (extension == ".jpg" || extension == ".jpeg") return "image/jpeg";
  if (extension == ".gif") return "image/gif";
  if (extension == ".webp") return "image/webp";
  if (extension == ".svg") return "image/svg+xml";
  if (extension == ".json") return "application/json; charset=utf-8";
  if (extension == ".css") return "text/css; charset=utf-8";
  return "application/octet-stream";
}

// A record set of the fixtures: its file's name, or {"file": …, "formats": {field: format}}.
// Times written relative to the run ("$now+15d") become the times of this run, in their field's
// format, so that what runs out does so counted from the server's today.
RecordSet readRecords(const fs::path& fixtures, const Json& spec) {
  RecordSet set;
  const fs::path path = fixtures / (spec.is_string() ? spec : spec.at("file")).get<std::string>();
  if (spec.is_object()) set.formats = spec.value("formats", Json::object()).get<FieldFormats>();
  Json list = readJson(path);
  if (!list.is_array()) throw std::runtime_error(path.string() + ": not a list of records");
  const auto now = std::chrono::system_clock::now();
  for (auto& record : list) {
    if (!record.is_object()) continue;
    for (auto& [field, value] : record.items()) {
      const auto format = set.formats.find(field);
      value = relativeTime(value, now, format == set.formats.end() ? "" : format->second);
    }
  }
  set.records.assign(list.begin(), list.end());
  return set;
}

// The host a request names, without its port; routes without a host of their own answer every
// host that has none.
std::string hostOf(const httplib::Request& request) {
  std::string host = request.get_header_value("Host");
  if (const auto colon = host.rfind(':');
      colon != std::string::npos && host.find(']') == std::string::npos)
    host.erase(colon);
  for (char& c : host) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return host;
}

// The value of a cookie the request carries, or nothing.
std::optional<std::string> cookieOf(const httplib::Request& request, const std::string& name) {
  std::istringstream cookies(request.get_header_value("Cookie"));
  for (std::string pair; std::getline(cookies, pair, ';');) {
    const auto start = pair.find_first_not_of(' ');
    const auto equals = pair.find('=');
    if (start == std::string::npos || equals == std::string::npos) continue;
    if (pair.compare(start, equals - start, name) == 0) return pair.substr(equals + 1);
  }
  return std::nullopt;
}

// The handlers of the server's own state; other names are registered by subsystems.
const std::set<std::string>& ownHandlers() {
  static const std::set<std::string> names = {"registerDevice", "signIn",        "userInfo",
                                              "changePassword", "signOut",       "photoUpload",
                                              "referencePrice", "specEquipment", "upload"};
  return names;
}

struct Route {
  std::string handler;               // a handler of the server's own, or empty
  Json arguments;                    // what the handler works with, as the route gives it
  Json answer;                       // a fixed envelope, when no handler
  fs::path file;                     // a page or picture, served as it is
  fs::path folder;                   // files under the route's path, served as they are
  std::optional<QueryRule> query;    // a list, count or search over records
  std::optional<ChangeRule> change;  // a change of one record
  bool signedRoute = true;
  // A page's route: its records are those of the dealer the request's cookie names, as pages
  // cannot sign.
  bool byCookie = false;
  std::chrono::milliseconds delay{0};  // real time the answer waits (a slow network)
  int refuseEvery = 0;                 // photo uploads: every n-th is refused (0: none)
  Json setCookies;                     // name → value, set by the answer
  Json requireCookies;                 // name → value, without which the request is refused
  std::string redirect;                // where a 302 sends the request
  // A page's records: {"records": set, "key": field} the one whose field is the request's
  // parameter of that name, {"records": set, "where": {field: value}} those that match.
  Json fill;
};

// The route a request found, with what its path gave: the file under a folder route, the
// parameters named in a path pattern ("/carinfo/{carid}.html").
struct RouteMatch {
  const Route* route = nullptr;
  fs::path folderFile;
  Params captured;
};

// The parameters a path pattern's "{name}" parts take from a path, or nothing when it does not fit.
// A part takes one segment of the path at least one character long.
std::optional<Params> matchPattern(const std::string& pattern, const std::string& path) {
  Params captured;
  size_t p = 0, at = 0;
  while (p < pattern.size()) {
    if (pattern[p] != '{') {
      if (at >= path.size() || path[at] != pattern[p]) return std::nullopt;
      ++p, ++at;
      continue;
    }
    const auto close = pattern.find('}', p);
    if (close == std::string::npos) return std::nullopt;
    const std::string name = pattern.substr(p + 1, close - p - 1);
    p = close + 1;
    const char next = p < pattern.size() ? pattern[p] : '/';
    size_t end = at;
    while (end < path.size() && path[end] != next && path[end] != '/') ++end;
    if (end == at) return std::nullopt;
    captured.emplace(name, path.substr(at, end - at));
    at = end;
  }
  if (at != path.size()) return std::nullopt;
  return captured;
}

// The routes of one host, by path.
using Routes = std::map<std::string, Route>;

constexpr const char* kUploadedPhotosPath = "/sandbox/uploads/";

}  // namespace

struct SandboxServer::State {
  ServerOptions options;
  std::map<std::string, Routes> routesByHost;  // "" for the routes of every other host
  std::set<std::pair<std::string, std::string>> variantPaths;  // host and path of the variant's
  // The dealers who can sign in, each with the password it has now.
  struct Account {
    std::string name;
    std::string passwordDigest;  // MD5 hex, as the application sends it encrypted
    Json user;
    std::map<std::string, RecordSet> records;  // the dealer's own, by set name
    std::string counters;                      // the route whose counts the user record carries
  };
  std::vector<Account> accounts;
  std::map<std::string, RecordSet> records;  // shared by every account

  httplib::Server http;
  MultipartFront front;  // the port the application talks to
  std::thread thread;
  int port = 0;

  mutable std::mutex mutex;  // guards what follows: handlers run on the server's threads
  std::vector<LoggedRequest> log;
  long long nextDeviceId = 10001;
  Account* signedIn = nullptr;
  int uploadCount = 0;
  int photoUploads = 0;
  std::string loadFailure;  // why fixtures read at start() could not be used

  // Reads the fixtures on the server's thread, before it accepts its first request. At the
  // application's priority: read at a lower one beside the web engine's loading, on a busy
  // machine it took seconds, and the start-up advert's request ran out of time.
  void loadAside() {
    try {
      loadFixtures();
    } catch (const std::exception& failure) {
      std::lock_guard lock(mutex);
      loadFailure = failure.what();
    }
    if (!loadFailure.empty() && options.log) options.log("fixtures not loaded: " + loadFailure);
  }

  // routes.json, then every routes/<subsystem>.json in the order of their names: routes, record
  // sets, and additions to the accounts of routes.json.
  void loadFixtures() {
    const fs::path file = options.fixtures / "routes.json";
    const Json table = readJson(file);
    for (const auto& account : table.at("accounts")) {
      Account& added = accounts.emplace_back(Account{
          account.at("name").get<std::string>(), md5Hex(account.at("password").get<std::string>()),
          readJson(options.fixtures / account.at("user").get<std::string>())});
      const Json own = account.value("records", Json::object());
      for (const auto& [set, spec] : own.items())
        added.records[set] = readRecords(options.fixtures, spec);
      added.counters = account.value("counters", "");
    }
    if (accounts.empty()) throw std::runtime_error(file.string() + ": no accounts");
    std::vector<std::pair<fs::path, Json>> tables{{file, table}};
    const fs::path folder = options.fixtures / "routes";
    if (fs::is_directory(folder)) {
      std::vector<fs::path> files;
      for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
      std::ranges::sort(files);
      for (const auto& each : files) tables.emplace_back(each, readJson(each));
    }
    std::map<std::string, fs::path> setOrigins;
    std::map<std::tuple<std::string, std::string, std::string>, fs::path> pathOrigins;
    for (const auto& [from, each] : tables) {
      try {
        if (from != file) addToAccounts(from, each.value("accounts", Json::object()));
        const Json sets = each.value("records", Json::object());
        for (const auto& [set, spec] : sets.items()) {
          if (const auto [at, added] = setOrigins.emplace(set, from); !added)
            throw std::runtime_error(from.string() + ": the record set " + set + " is defined in " +
                                     at->second.string() + " too");
          records[set] = readRecords(options.fixtures, spec);
        }
        for (const auto& entry : each.at("routes")) addRoute(entry, from, pathOrigins);
      } catch (const Json::exception& error) {
        throw std::runtime_error(from.string() + ": " + error.what());
      }
    }
    for (const auto& account : accounts)
      if (!account.counters.empty() && !(routesByHost[""].contains(account.counters) &&
                                         routesByHost[""][account.counters].query))
        throw std::runtime_error(file.string() + ": counters " + account.counters +
                                 " is no query route");
  }

  // Additions of a subsystem to the accounts: user fields over the account's, and record sets.
  void addToAccounts(const fs::path& from, const Json& additions) {
    for (const auto& [name, addition] : additions.items()) {
      const auto account = std::ranges::find(accounts, name, &Account::name);
      if (account == accounts.end())
        throw std::runtime_error(from.string() + ": no account " + name);
      const Json fields = addition.value("user", Json::object());
      for (const auto& [field, value] : fields.items()) account->user[field] = value;
      const Json sets = addition.value("records", Json::object());
      for (const auto& [set, spec] : sets.items()) {
        if (account->records.contains(set))
          throw std::runtime_error(from.string() + ": account " + name + " has the record set " +
                                   set + " already");
        account->records[set] = readRecords(options.fixtures, spec);
      }
    }
  }

  void addRoute(const Json& entry, const fs::path& from,
                std::map<std::tuple<std::string, std::string, std::string>, fs::path>& origins) {
    const std::string variant = entry.value("variant", "");
    const std::string host = entry.value("host", "");
    const Json& paths = entry.at("path");
    const Json pathList = paths.is_array() ? paths : Json::array({paths});
    // Every variant's paths are checked, chosen or not, so that a clash shows whichever runs.
    for (const auto& each : pathList) {
      const std::string path = each.get<std::string>();
      const auto [at, added] = origins.emplace(std::tuple{host, variant, path}, from);
      if (!added)
        throw std::runtime_error(from.string() + ": " + (host.empty() ? "" : host + " ") + path +
                                 (variant.empty() ? "" : " (variant " + variant + ")") +
                                 " is defined in " + at->second.string() + " too");
    }
    if (!variant.empty() && variant != options.variant) return;
    Route route;
    try {
      route = makeRoute(entry);
    } catch (const std::exception& error) {
      throw std::runtime_error(from.string() + ": route " + pathList.dump() + ": " + error.what());
    }
    Routes& routes = routesByHost[host];
    for (const auto& each : pathList) {
      const std::string path = each.get<std::string>();
      // A plain route does not replace its variant, whichever comes first.
      if (variant.empty() && !options.variant.empty() && variantPaths.contains({host, path}))
        continue;
      if (!variant.empty()) variantPaths.insert({host, path});
      routes[path] = route;
    }
  }

  Route makeRoute(const Json& entry) const {
    Route route;
    route.handler = entry.value("handler", "");
    if (!route.handler.empty() && !ownHandlers().contains(route.handler) &&
        !registeredHandler(route.handler))
      throw std::runtime_error("no handler " + route.handler);
    route.arguments = entry.value("arguments", Json::object());
    route.signedRoute = entry.value("signed", true);
    route.byCookie = entry.value("account", "") == "cookie";
    if (route.byCookie) route.signedRoute = false;
    if (entry.contains("answer")) {
      const Json& answer = entry["answer"];
      route.answer =
          answer.is_string() ? readJson(options.fixtures / answer.get<std::string>()) : answer;
    }
    if (entry.contains("query")) route.query.emplace(entry["query"]);
    if (entry.contains("change")) route.change.emplace(entry["change"]);
    if (entry.contains("folder")) {
      route.folder = options.fixtures / entry["folder"].get<std::string>();
      route.signedRoute = false;
      if (!fs::is_directory(route.folder))
        throw std::runtime_error("no folder " + route.folder.string());
    }
    // Files the server keeps while it runs (the photos uploaded to it), in its data folder.
    if (entry.contains("dataFolder")) {
      route.folder = options.dataFolder / entry["dataFolder"].get<std::string>();
      route.signedRoute = false;
      makePrivateFolder(options.dataFolder, route.folder);
    }
    route.delay =
        std::chrono::milliseconds(static_cast<long long>(entry.value("delay", 0.0) * 1000));
    route.refuseEvery = entry.value("refuseEvery", 0);
    for (const char* kind : {"page", "file"}) {
      if (!entry.contains(kind)) continue;
      route.file = options.fixtures / entry[kind].get<std::string>();
      route.signedRoute = false;
      readFile(route.file);  // a missing file is a fixture fault, told at start
    }
    route.setCookies = entry.value("setCookies", Json::object());
    route.requireCookies = entry.value("requireCookies", Json::object());
    route.redirect = entry.value("redirect", "");
    route.fill = entry.value("fill", Json());
    if (!route.fill.is_null() && (route.file.empty() || !route.fill.contains("records") ||
                                  route.fill.contains("key") == route.fill.contains("where")))
      throw std::runtime_error("a page's fill names its records and either a key or a where");
    if (!route.redirect.empty()) route.signedRoute = false;
    if (!route.setCookies.is_object() || !route.requireCookies.is_object())
      throw std::runtime_error("cookies are given as {name: value}");
    if (route.handler.empty() && route.answer.is_null() && route.file.empty() &&
        route.folder.empty() && !route.query && !route.change && route.redirect.empty())
      throw std::runtime_error("it answers nothing");
    return route;
  }

  bool isSignedIn(const Params& params) const {
    return signedIn && param(params, "userkey") == signedIn->user.value("userkey", "");
  }

  static Params paramsOf(const httplib::Request& request) {
    Params params(request.params.begin(), request.params.end());
    for (const auto& [name, part] : request.files)
      if (part.filename.empty()) params.emplace(name, part.content);
    return params;
  }

  static std::string param(const Params& params, const char* key) {
    auto found = params.find(key);
    return found == params.end() ? std::string() : found->second;
  }

  // The dealer whose publish-tool cookie ("name=value" in its user record, which the application
  // sets for the platform's pages once signed in) the request carries; null for none.
  Account* accountOfCookie(const httplib::Request& request) {
    for (auto& account : accounts) {
      const std::string cookie = account.user.value("publishtoolcookie", "");
      const auto equals = cookie.find('=');
      if (equals != std::string::npos &&
          cookieOf(request, cookie.substr(0, equals)) == cookie.substr(equals + 1))
        return &account;
    }
    return nullptr;
  }

  // The dealer a request acts for: the one its cookie names on a page's route, else the
  // signed-in one when the request carries its user key.
  Account* accountOf(const Route& route, const Params& params, const httplib::Request& request) {
    if (route.byCookie) return accountOfCookie(request);
    return isSignedIn(params) ? signedIn : nullptr;
  }

  // The records of a set: the dealer's own, or the shared ones; null when the set is a dealer's
  // and there is no dealer. A dealer without records of that set has none.
  RecordSet* recordsOf(const std::string& set, Account* account) {
    if (auto shared = records.find(set); shared != records.end()) return &shared->second;
    if (!account) return nullptr;
    return &account->records[set];
  }

  // What a change or a handler of this request reaches.
  ChangeScope scopeOf(Account* account) {
    return {[this, account](const std::string& set) { return recordsOf(set, account); },
            account ? &account->user : nullptr};
  }

  // The user record with its counters worked out from the dealer's records as they are now.
  Json userRecord(Account& account) {
    Json user = account.user;
    if (account.counters.empty()) return user;
    const QueryRule& counters = *routesByHost[""].at(account.counters).query;
    const Json counts = counters.run(account.records[counters.recordSet()].records, {});
    for (const auto& [name, count] : counts.items()) user[name] = count;
    return user;
  }

  Json query(const Route& route, const Params& params, Account* account) {
    RecordSet* set = recordsOf(route.query->recordSet(), account);
    if (!set) return envelope(signInExpired());
    return envelope(route.query->answer(set->records, params, std::chrono::system_clock::now()));
  }

  Json change(const Route& route, const Params& params, Account* account) {
    return envelope(
        route.change->apply(scopeOf(account), params, std::chrono::system_clock::now()));
  }

  // The route of a path on a host: its own, or the folder route whose path it starts with. A host
  // with routes of its own answers only those.
  RouteMatch routeOf(const std::string& host, const std::string& path) const {
    const auto hostRoutes = routesByHost.find(host);
    const Routes& routes =
        hostRoutes != routesByHost.end() && !host.empty() ? hostRoutes->second : plainRoutes();
    if (auto found = routes.find(path); found != routes.end()) return {&found->second, {}, {}};
    for (const auto& [prefix, route] : routes) {
      if (route.folder.empty() || !path.starts_with(prefix)) continue;
      const fs::path relative = fs::path(path.substr(prefix.size())).lexically_normal();
      if (relative.empty() || relative.is_absolute() || *relative.begin() == "..") break;
      return {&route, route.folder / relative, {}};
    }
    for (const auto& [pattern, route] : routes) {
      if (pattern.find('{') == std::string::npos) continue;
      if (auto captured = matchPattern(pattern, path)) return {&route, {}, std::move(*captured)};
    }
    return {};
  }

  // A page with the values of the dealer its request's cookie names ("{user:carsaleing}", so that
  // its figures are the counters the application shows) and the records its route fills it
  // with; null when the record its key names is not there.
  std::optional<std::string> filledPage(const Route& route, const std::string& page,
                                        const httplib::Request& request, const Params& captured,
                                        const std::string& ownAddress) {
    Account* account = accountOfCookie(request);
    const Json user = account ? userRecord(*account) : Json();
    PageValues values{account ? &user : nullptr, nullptr, {}, ownAddress};
    if (!route.fill.is_null()) {
      static const RecordSet none;
      const RecordSet* set = recordsOf(route.fill["records"].get<std::string>(), account);
      const std::vector<Json>& records = (set ? *set : none).records;
      if (route.fill.contains("key")) {
        // What the path names comes before what the query says.
        Params params = captured;
        for (const auto& each : paramsOf(request)) params.insert(each);
        const std::string key = route.fill["key"].get<std::string>();
        const std::string wanted = param(params, key.c_str());
        const auto found = std::ranges::find_if(records, [&](const Json& record) {
          const Json& value = fieldValue(record, key);
          return !value.is_null() && textOf(value) == wanted;
        });
        if (found == records.end()) return std::nullopt;
        values.record = &*found;
      } else {
        for (const Json& record : records)
          if (std::ranges::all_of(route.fill["where"].items(), [&](const auto& condition) {
                return fieldValue(record, condition.key()) == condition.value();
              }))
            values.records.push_back(&record);
      }
    }
    return fillPage(page, values);
  }

  // A photo upload: the part "imagefile" is kept in the folder of uploaded photos, whose route
  // serves it under the address the answer gives ("img", and "fullimg" as salesperson pictures
  // get it). A route that refuses every n-th upload answers it with a failure instead.
  Json photoUpload(const Route& route, const httplib::Request& request) {
    const int count = ++photoUploads;
    if (route.refuseEvery > 0 && count % route.refuseEvery == 0) return envelope(1, "图片上传失败");
    const auto image = request.files.find("imagefile");
    if (image == request.files.end()) return envelope(1, "没有图片");
    const auto served = plainRoutes().find(kUploadedPhotosPath);
    if (served == plainRoutes().end() || served->second.folder.empty())
      throw std::logic_error(std::string("no folder route serves ") + kUploadedPhotosPath);
    const std::string name = std::to_string(count) + ".jpg";
    if (!writePrivateFile(served->second.folder / name, image->second.content))
      return envelope(1, "图片保存失败");
    const std::string address = std::string(kOwnAddress) + kUploadedPhotosPath + name;
    return envelope(0, "", Json{{"img", address}, {"fullimg", address}});
  }

  // Equipment of a model version, the same for the same id: the eight items the market list shows
  // and three it leaves out, each present or not by the model version id.
  static Json specEquipment(const std::string& specid) {
    static const std::pair<int, const char*> kItems[] = {
        {20, "倒车影像"},   {5, "真皮座椅"},  {21, "座椅加热"}, {16, "GPS导航"},
        {13, "定速巡航"},   {10, "电动天窗"}, {22, "自动空调"}, {6, "无钥匙启动"},
        {19, "电动吸合门"}, {14, "泊车辅助"}, {23, "倒车雷达"}};
    long spec = 0;
    try {
      spec = specid.empty() ? 0 : std::stol(specid);
    } catch (const std::exception&) {
      spec = 0;
    }
    Json items = Json::array();
    for (const auto& [id, name] : kItems)
      items.push_back(
          {{"optionid", id}, {"optionname", name}, {"isexist", (spec + id) % 3 ? 1 : 0}});
    return items;
  }

  // What a car of a spec is worth now: the spec's new-car price (record set "newprices") kept by
  // the share its age since the first registration ("2019-11") and its mileage (10,000 km)
  // leave, by the route's "depreciation"; with the route's "url" when it names one.
  Json referencePrice(const Route& route, const Params& params) {
    const std::string specid = param(params, "specid");
    const auto& prices = records["newprices"].records;
    const auto spec = std::ranges::find_if(
        prices, [&](const Json& price) { return fieldValue(price, "specid").dump() == specid; });
    if (specid.empty() || spec == prices.end()) return envelope(1, "暂无该车型的参考价");
    const double newPrice = spec->value("newprice", 0.0);
    const Json& depreciation = route.arguments.at("depreciation");
    const double age = yearsSince(param(params, "firstregtime"));
    double mileage = 0;
    try {
      mileage = std::max(0.0, std::stod(param(params, "mileage")));
    } catch (const std::exception&) {
      mileage = 0;
    }
    const double first = depreciation.at("firstYear").get<double>();
    const double kept = age < 1
                            ? 1 - (1 - first) * age
                            : first * std::pow(depreciation.at("yearly").get<double>(), age - 1);
    const double worn = std::min(depreciation.at("mileageCap").get<double>(),
                                 mileage * depreciation.at("perTenThousandKm").get<double>());
    Json result{{"referenceprice", priceText(newPrice * kept * (1 - worn))},
                {"newcarprice", priceText(newPrice)}};
    if (route.arguments.contains("url")) result["url"] = route.arguments["url"];
    return envelope(0, "", result);
  }

  static std::string priceText(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
  }

  // Years from a first registration ("2019-11", "2019-11-01", "2019年11月") to now; 0 when it
  // names no year.
  static double yearsSince(const std::string& date) {
    int year = 0, month = 6;
    if (std::sscanf(date.c_str(), "%4d%*[^0-9]%d", &year, &month) < 1 || year < 1900) return 0;
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    const double months = (local.tm_year + 1900 - year) * 12 + (local.tm_mon + 1 - month);
    return std::max(0.0, months / 12);
  }

  // The handlers a fixed answer cannot play. Called with the mutex held.
  Json handle(const Route& route, const Params& params, const httplib::Request& request) {
    const std::string& handler = route.handler;
    if (handler == "registerDevice") return envelope(0, "", Json{{"deviceid", nextDeviceId++}});
    if (handler == "signIn") {
      const auto password = decryptText(param(params, "pass"));
      for (auto& account : accounts) {
        if (account.name == param(params, "user") && password == account.passwordDigest) {
          signedIn = &account;
          return envelope(0, "登录成功", userRecord(account));
        }
      }
      return envelope(1, "用户名或密码错误");
    }
    if (handler == "userInfo") {
      if (!isSignedIn(params)) return envelope(signInExpired());
      return envelope(0, "", userRecord(*signedIn));
    }
    if (handler == "changePassword") {
      if (!isSignedIn(params)) return envelope(signInExpired());
      const auto old = decryptText(param(params, "olderpwd"));
      const auto fresh = decryptText(param(params, "newpwd"));
      if (old != signedIn->passwordDigest) return envelope(1, "原密码错误");
      if (!fresh || fresh->empty()) return envelope(1, "新密码不能为空");
      signedIn->passwordDigest = *fresh;
      // The first password is changed: the next sign-in goes straight in.
      signedIn->user["islogin"] = "1";
      return envelope(0, "修改成功");
    }
    if (handler == "signOut") {
      signedIn = nullptr;
      return envelope(0, "");
    }
    if (handler == "photoUpload") return photoUpload(route, request);
    if (handler == "referencePrice") return referencePrice(route, params);
    if (handler == "specEquipment") return envelope(0, "", specEquipment(param(params, "specid")));
    if (handler == "upload") {
      const fs::path folder = options.dataFolder / "uploads";
      makePrivateFolder(options.dataFolder, folder);
      Json kept = Json::array();
      for (const auto& [name, part] : request.files) {
        if (part.filename.empty()) continue;
        const fs::path path = folder / (std::to_string(++uploadCount) + "-" +
                                        fs::path(part.filename).filename().string());
        if (!writePrivateFile(path, part.content)) return envelope(1, "文件保存失败");
        kept.push_back(path.filename().string());
      }
      if (!request.body.empty() && request.files.empty()) {
        const fs::path path = folder / (std::to_string(++uploadCount) + ".body");
        if (!writePrivateFile(path, request.body)) return envelope(1, "文件保存失败");
        kept.push_back(path.filename().string());
      }
      return envelope(0, "", Json{{"files", kept}});
    }
    return envelope(
        (*registeredHandler(handler))({params, scopeOf(isSignedIn(params) ? signedIn : nullptr),
                                       std::chrono::system_clock::now()}));
  }

  const Routes& plainRoutes() const {
    static const Routes none;
    const auto found = routesByHost.find("");
    return found == routesByHost.end() ? none : found->second;
  }

  // Why a route that asks for cookies refuses the request, or nothing.
  static std::string missingCookie(const Route& route, const httplib::Request& request) {
    for (const auto& [name, value] : route.requireCookies.items()) {
      const auto held = cookieOf(request, name);
      if (!held) return "no cookie " + name;
      if (*held != value.get<std::string>()) return "cookie " + name + " is " + *held;
    }
    return {};
  }

  void serve(const httplib::Request& request, httplib::Response& response) {
    const auto started = std::chrono::steady_clock::now();
    const std::string host = hostOf(request);
    LoggedRequest logged{request.method, request.path, 200, {}, host};
    std::chrono::milliseconds delay{0};
    {
      std::lock_guard lock(mutex);
      const auto [found, folderFile, captured] = routeOf(host, request.path);
      const std::string ownAddress = "http://127.0.0.1:" + std::to_string(port);
      if (found) logged.refusal = missingCookie(*found, request);
      if (found) {
        // A slow network holds pages and files as it holds answers.
        delay = found->delay;
        for (const auto& [name, value] : found->setCookies.items())
          response.set_header("Set-Cookie", name + "=" + value.get<std::string>() + "; Path=/");
      }
      if (!loadFailure.empty()) {
        logged.status = 500;
        response.status = 500;
        response.set_content("the sandbox's fixtures are faulty: " + loadFailure,
                             "text/plain; charset=utf-8");
      } else if (!found || (!folderFile.empty() && !fs::is_regular_file(folderFile))) {
        logged.status = 404;
        response.status = 404;
        response.set_content("no fixture for " + request.path, "text/plain; charset=utf-8");
      } else if (!logged.refusal.empty()) {
        logged.status = 403;
        response.status = 403;
        response.headers.erase("Set-Cookie");
        response.set_content("refused: " + logged.refusal, "text/plain; charset=utf-8");
      } else if (!found->redirect.empty()) {
        std::string location = found->redirect;
        replaceAll(location, kOwnAddress, ownAddress);
        replaceAll(location, kOwnPort, std::to_string(port));
        logged.status = 302;
        response.status = 302;
        response.set_header("Location", location);
      } else if (!folderFile.empty()) {
        response.set_content(readFile(folderFile), contentTypeOf(folderFile));
      } else if (!found->file.empty()) {
        const std::string content = readFile(found->file);
        const std::string type = contentTypeOf(found->file);
        const auto page = type.starts_with("text/html")
                              ? filledPage(*found, content, request, captured, ownAddress)
                              : content;
        if (page) {
          response.set_content(*page, type);
        } else {
          // As the platform answers a car gone from it: a page, not the sandbox's own text.
          logged.status = 404;
          response.status = 404;
          response.set_content(kNoRecordPage, type);
        }
      } else {
        const Route& route = *found;
        const Params params = paramsOf(request);
        if (route.signedRoute) logged.refusal = refusalReason(params);
        Json answer = !logged.refusal.empty() ? envelope(kRefusedCode, "签名校验失败")
                      : route.query  ? query(route, params, accountOf(route, params, request))
                      : route.change ? change(route, params, accountOf(route, params, request))
                      : route.handler.empty() ? route.answer
                                              : handle(route, params, request);
        fillOwnAddress(answer, ownAddress);
        response.set_content(answer.dump(), "application/json; charset=utf-8");
      }
      log.push_back(logged);
    }
    // Outside the lock: a slow answer holds up no other request.
    if (delay.count() > 0) std::this_thread::sleep_for(delay);
    const bool problem = logged.status >= 400 || !logged.refusal.empty();
    if (options.log && (problem || !options.logProblemsOnly)) {
      const auto taken = std::chrono::duration_cast<std::chrono::milliseconds>(
          std::chrono::steady_clock::now() - started);
      const std::string where = logged.host.ends_with(".localhost") ? logged.host : "";
      std::string line = logged.method + " " + where + logged.path + " " +
                         std::to_string(logged.status) + " " + std::to_string(taken.count()) +
                         " ms";
      if (!logged.refusal.empty()) line += " refused: " + logged.refusal;
      options.log(line);
    }
  }
};

SandboxServer::SandboxServer(ServerOptions options) : state_(std::make_unique<State>()) {
  state_->options = std::move(options);
  if (!state_->options.loadWhenStarted) state_->loadFixtures();
  auto handler = [state = state_.get()](const httplib::Request& request,
                                        httplib::Response& response) {
    state->serve(request, response);
  };
  // Stopping waits for idle kept-alive connections to time out: a short wait ends a run quickly.
  state_->http.set_keep_alive_timeout(1);
  // The library writes an answer's head and body apart; each would wait out the front's delayed
  // acknowledgement (40 ms) otherwise.
  state_->http.set_tcp_nodelay(true);
  state_->http.Get(".*", handler);
  state_->http.Post(".*", handler);
}

SandboxServer::~SandboxServer() { stop(); }

int SandboxServer::start() {
  State& state = *state_;
  const int libraryPort = state.http.bind_to_any_port("127.0.0.1");
  state.port = libraryPort <= 0 ? -1 : state.front.start(state.options.port, libraryPort);
  if (state.port <= 0)
    throw std::runtime_error("cannot listen on 127.0.0.1:" + std::to_string(state.options.port));
  // Bound and listening already: requests wait in the backlog until the loop accepts them.
  state.thread = std::thread([&state] {
    if (state.options.loadWhenStarted) state.loadAside();
    state.http.listen_after_bind();
  });
  return state.port;
}

void SandboxServer::stop() {
  if (!state_->thread.joinable()) return;
  // A stop before the accept loop has begun would be lost and the join would never return.
  while (!state_->http.is_running()) std::this_thread::yield();
  state_->front.stop();
  state_->http.stop();
  state_->thread.join();
}

int SandboxServer::port() const { return state_->port; }

std::string SandboxServer::address() const {
  return "http://127.0.0.1:" + std::to_string(state_->port);
}

std::vector<LoggedRequest> SandboxServer::requests() const {
  std::lock_guard lock(state_->mutex);
  return state_->log;
}

int SandboxServer::refusedCount() const {
  std::lock_guard lock(state_->mutex);
  int refused = 0;
  for (const auto& request : state_->log) refused += request.refusal.empty() ? 0 : 1;
  return refused;
}

}  // namespace sandbox
