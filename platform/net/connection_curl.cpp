// How Linux keeps the promises of connection.h: asynchronous exchanges run on the main loop itself
// (one libcurl multi handle whose sockets and time-outs are watched by a GLib source), so an
// answer reaches its handlers without waking another thread and being handed back; synchronous
// exchanges share a second multi handle driven by a worker thread, since their callers block.
// Redirects are followed here, hop by hop, rather than by libcurl, so that each hop gets its own
// cookies and its own certificate rule.

#include <curl/curl.h>
#include <glib.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/base/clock.h"
#include "platform/base/run_loop.h"
#include "platform/base/timer.h"
#include "platform/net/connection.h"
#include "platform/net/cookie_store.h"
#include "platform/net/errors.h"
#include "platform/net/reachability.h"
#include "platform/net/tls_policy.h"
#include "platform/net/url.h"

namespace net {
namespace {

constexpr int kMaxRedirects = 16;
constexpr size_t kIdleHandles = 16;

// Where a transfer's events go: the main loop (asynchronous) or a waiting thread (synchronous).
// Called on the worker thread.
class Sink {
 public:
  virtual ~Sink() = default;
  virtual void response(Response response) = 0;
  virtual void data(const char* bytes, size_t length) = 0;
  virtual void uploadProgress(std::int64_t step, std::int64_t total, std::int64_t expected) = 0;
  // Bytes moved without an event of their own (a redirect hop).
  virtual void activity() = 0;
  // The last call.
  virtual void complete(std::optional<base::Error> error) = 0;
};

struct Transfer {
  ~Transfer() {
    if (easy) curl_easy_cleanup(easy);
    curl_slist_free_all(headerList);
    curl_slist_free_all(connectTo);
  }

  std::uint64_t id = 0;
  bool synchronous = false;
  Request request;  // the current hop
  std::shared_ptr<Sink> sink;
  CURL* easy = nullptr;
  curl_slist* headerList = nullptr;
  curl_slist* connectTo = nullptr;
  std::string trustedPem;
  char errorBuffer[CURL_ERROR_SIZE] = {};
  int redirects = 0;

  // State of the current hop's answer.
  int status = 0;
  HeaderFields responseHeaders;
  std::optional<std::string> redirectTo;
  bool responseSent = false;
  std::int64_t uploaded = 0;
};

std::string_view trimHeaderLine(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' ||
                           text.back() == '\n')) {
    text.remove_suffix(1);
  }
  return text;
}

long phoneCodeFor(CURLcode code, long osErrno) {
  switch (code) {
    case CURLE_OPERATION_TIMEDOUT:
      return kErrorTimedOut;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      return kErrorCannotFindHost;
    case CURLE_COULDNT_CONNECT:
      return osErrno == ENETUNREACH || osErrno == ENETDOWN ? kErrorNotConnectedToInternet
                                                           : kErrorCannotConnectToHost;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
      return kErrorServerCertificateUntrusted;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
      return kErrorSecureConnectionFailed;
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
      return kErrorNetworkConnectionLost;
    case CURLE_URL_MALFORMAT:
      return kErrorBadUrl;
    case CURLE_UNSUPPORTED_PROTOCOL:
      return kErrorUnsupportedUrl;
    case CURLE_TOO_MANY_REDIRECTS:
      return kErrorTooManyRedirects;
    default:
      return kErrorUnknown;
  }
}

base::Error transportError(CURLcode code, long osErrno, const char* detail) {
  auto underlying = std::make_shared<base::Error>(
      kTransportErrorDomain, static_cast<long>(code),
      detail && *detail ? std::string(detail) : std::string(curl_easy_strerror(code)));
  return makeError(phoneCodeFor(code, osErrno), std::move(underlying));
}

base::Error timeoutError(double seconds) {
  return makeError(kErrorTimedOut,
                   std::make_shared<base::Error>(
                       kTransportErrorDomain, static_cast<long>(CURLE_OPERATION_TIMEDOUT),
                       "no progress for " + std::to_string(static_cast<long>(seconds)) + " s"));
}

bool sameOrigin(const UrlParts& a, const UrlParts& b) {
  return a.scheme == b.scheme && a.host == b.host && a.port == b.port;
}

// Before a hop to another origin: the caller's fields that carry credentials (Cookie,
// Authorization) or mean something only to the first server (the application's own) are dropped,
// unless the caller marked them safe to forward. The new host's cookies come from the store.
void keepOnlyForwardableHeaders(Request& request) {
  static constexpr std::string_view kHarmless[] = {
      "Accept",           "Accept-Language", "Accept-Encoding", "Content-Type",
      "Content-Language", "User-Agent",      "Cache-Control",   "Pragma"};
  auto listed = [](const auto& names, std::string_view name) {
    return std::any_of(std::begin(names), std::end(names), [&](const auto& listedName) {
      return equalsIgnoringCase(listedName, name);
    });
  };
  HeaderFields kept;
  for (const auto& [name, value] : request.headers) {
    if (listed(kHarmless, name) || listed(request.headersSafeToForward, name))
      kept.add(name, value);
  }
  request.headers = std::move(kept);
}

// libcurl calls this on each new TLS context; the extra authorities join the system's.
CURLcode addTrustedCertificates(CURL*, void* sslContext, void* data) {
  const auto* pem = static_cast<const std::string*>(data);
  X509_STORE* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(sslContext));
  BIO* bio = BIO_new_mem_buf(pem->data(), static_cast<int>(pem->size()));
  while (X509* certificate = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr)) {
    X509_STORE_add_cert(store, certificate);
    X509_free(certificate);
  }
  BIO_free(bio);
  return CURLE_OK;
}

// Host name → address for CONNECT_TO, shared by both engines.
struct HostMap {
  std::mutex mutex;
  std::map<std::string, std::string> addresses;
};

HostMap& hostMap() {
  static auto* map = new HostMap();
  return *map;
}

std::atomic<std::uint64_t> g_lastTransferId{0};

class Engine {
 public:
  // Both live for the whole process: exchanges may be running while statics are torn down.
  // Asynchronous exchanges; main thread only.
  static Engine& mainLoop() {
    static auto* engine = new Engine(Driver::MainLoop);
    return *engine;
  }
  // Synchronous exchanges, on the worker thread.
  static Engine& worker() {
    static auto* engine = new Engine(Driver::Worker);
    return *engine;
  }

  static std::uint64_t nextId() { return ++g_lastTransferId; }

  void add(std::unique_ptr<Transfer> transfer) {
    auto* raw = transfer.release();
    command([this, raw] { begin(std::unique_ptr<Transfer>(raw)); });
  }

  void cancel(std::uint64_t id) {
    command([this, id] {
      auto it = transfers_.find(id);
      if (it != transfers_.end()) release(it->second.get());
    });
  }

  // Queues `event` for a task of the main loop: handlers must not run inside libcurl, which they
  // may call again (a new exchange, a cancel). Events of every exchange share one queue, drained
  // in order by one task at a time; a handler that runs a nested loop lets that loop take the
  // next events.
  void deliver(std::function<void()> event) {
    bool post;
    {
      std::lock_guard lock(deliveryMutex_);
      deliveries_.push_back(std::move(event));
      post = !drainPending_;
      drainPending_ = true;
    }
    if (post) base::RunLoop::main().post([this] { drain(); });
  }

 private:
  enum class Driver { MainLoop, Worker };

  // The main loop's watch over the multi handle's sockets and its time-out.
  struct LoopSource {
    GSource base;
    Engine* engine;
  };

  explicit Engine(Driver driver) : driver_(driver) {
    // Once, whichever engine comes first (the two may be made on different threads).
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)initialised;
    multi_ = curl_multi_init();
    if (driver == Driver::Worker) {
      thread_ = std::thread([this] { run(); });
      return;
    }
    static GSourceFuncs funcs = {&Engine::prepareSource,
                                 &Engine::checkSource,
                                 &Engine::dispatchSource,
                                 nullptr,
                                 nullptr,
                                 nullptr};
    GSource* source = g_source_new(&funcs, sizeof(LoopSource));
    reinterpret_cast<LoopSource*>(source)->engine = this;
    g_source_set_name(source, "net::Connection");
    // GLib blocks a source that may not recurse for the length of its dispatch by taking each of
    // its descriptors out of the poll set and putting it back, every change waking the loop with a
    // system call. The dispatch never runs a nested loop (libcurl's callbacks only queue events),
    // so it cannot recurse anyway.
    g_source_set_can_recurse(source, TRUE);
    g_source_attach(source, g_main_context_default());
    source_ = source;
    curl_multi_setopt(multi_, CURLMOPT_SOCKETFUNCTION, &Engine::onSocket);
    curl_multi_setopt(multi_, CURLMOPT_SOCKETDATA, this);
    curl_multi_setopt(multi_, CURLMOPT_TIMERFUNCTION, &Engine::onTimer);
    curl_multi_setopt(multi_, CURLMOPT_TIMERDATA, this);
  }

  // On the main loop a command runs at once: it never comes from inside libcurl, whose callbacks
  // only queue events. Commands given to the worker while it has not yet taken the earlier ones
  // share their wake-up: it takes every waiting command at once.
  void command(std::function<void()> task) {
    if (driver_ == Driver::MainLoop) {
      task();
      return;
    }
    bool wake;
    {
      std::lock_guard lock(mutex_);
      wake = commands_.empty();
      commands_.push_back(std::move(task));
    }
    if (wake) curl_multi_wakeup(multi_);
  }

  void run() {
    pthread_setname_np(pthread_self(), "net.curl");
    for (;;) {
      std::vector<std::function<void()>> commands;
      {
        std::lock_guard lock(mutex_);
        commands.swap(commands_);
      }
      for (auto& task : commands) task();
      int running = 0;
      curl_multi_perform(multi_, &running);
      finishDoneTransfers();
      curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
    }
  }

  void finishDoneTransfers() {
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      Transfer* transfer = nullptr;
      curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
      if (transfer) done(*transfer, message->data.result);
    }
  }

  // The main loop watches each socket through an entry of the source's poll set that stays there
  // while the socket is open, its events edited in place: GLib reads them afresh at every
  // iteration, whereas adding, changing or removing an entry through GLib wakes the loop with a
  // system call each time, several times per exchange. A connection kept alive for the next
  // exchange keeps its entry, with no events, until libcurl closes it.
  struct PolledSocket {
    GPollFD poll;
    bool inPollSet = false;
  };

  static int onSocket(CURL*, curl_socket_t socket, int what, void* data, void*) {
    auto& engine = *static_cast<Engine*>(data);
    auto found = engine.sockets_.find(socket);
    if (what == CURL_POLL_REMOVE) {
      if (found != engine.sockets_.end()) found->second->poll.events = 0;
      return 0;
    }
    if (found == engine.sockets_.end()) {
      auto polled = std::make_unique<PolledSocket>();
      polled->poll.fd = socket;
      found = engine.sockets_.emplace(socket, std::move(polled)).first;
    }
    PolledSocket& polled = *found->second;
    int condition = G_IO_ERR | G_IO_HUP;
    if (what & CURL_POLL_IN) condition |= G_IO_IN;
    if (what & CURL_POLL_OUT) condition |= G_IO_OUT;
    polled.poll.events = static_cast<gushort>(condition);
    if (!polled.inPollSet) {
      g_source_add_poll(engine.source_, &polled.poll);
      polled.inPollSet = true;
    }
    return 0;
  }

  // Every socket of the main loop's transfers is closed here, so its entry leaves the poll set
  // before the descriptor can be reused.
  static int onCloseSocket(void* data, curl_socket_t socket) {
    auto& engine = *static_cast<Engine*>(data);
    auto found = engine.sockets_.find(socket);
    if (found != engine.sockets_.end()) {
      engine.leavePollSet(*found->second);
      engine.sockets_.erase(found);
    }
    return ::close(socket);
  }

  void leavePollSet(PolledSocket& polled) {
    if (polled.inPollSet) g_source_remove_poll(source_, &polled.poll);
    polled.inPollSet = false;
    polled.poll.revents = 0;
  }

  static int onTimer(CURLM*, long milliseconds, void* data) {
    auto& engine = *static_cast<Engine*>(data);
    engine.deadline_ = milliseconds < 0 ? -1 : g_get_monotonic_time() + milliseconds * 1000;
    return 0;
  }

  bool timeoutDue() const { return deadline_ >= 0 && g_get_monotonic_time() >= deadline_; }

  static gboolean prepareSource(GSource* source, gint* timeout) {
    const Engine& engine = *reinterpret_cast<LoopSource*>(source)->engine;
    if (engine.deadline_ < 0) {
      *timeout = -1;
      return FALSE;
    }
    const gint64 left = engine.deadline_ - g_get_monotonic_time();
    if (left <= 0) {
      *timeout = 0;
      return TRUE;
    }
    *timeout = static_cast<gint>(std::min<gint64>((left + 999) / 1000, G_MAXINT));
    return FALSE;
  }

  static gboolean checkSource(GSource* source) {
    const Engine& engine = *reinterpret_cast<LoopSource*>(source)->engine;
    if (engine.timeoutDue()) return TRUE;
    for (const auto& [socket, polled] : engine.sockets_) {
      if (polled->poll.revents != 0) return TRUE;
    }
    return FALSE;
  }

  static gboolean dispatchSource(GSource* source, GSourceFunc, gpointer) {
    reinterpret_cast<LoopSource*>(source)->engine->service();
    return G_SOURCE_CONTINUE;
  }

  // Lets libcurl act on the sockets that are ready and on its time-out, then ends what is done.
  void service() {
    // Taken first: acting on one socket may close or open others.
    std::vector<std::pair<curl_socket_t, int>> ready;
    for (const auto& [socket, polled] : sockets_) {
      const unsigned condition = polled->poll.revents;
      if (condition == 0) continue;
      if (polled->poll.events == 0) {
        // A socket libcurl is not watching: a kept connection the other side dropped, or one
        // libcurl closed by itself (its resolver's). It leaves the poll set, so the loop does not
        // spin on it; libcurl finds out about the connection when it next uses it.
        leavePollSet(*polled);
        continue;
      }
      int flags = 0;
      if (condition & G_IO_IN) flags |= CURL_CSELECT_IN;
      if (condition & G_IO_OUT) flags |= CURL_CSELECT_OUT;
      if (condition & (G_IO_ERR | G_IO_HUP | G_IO_NVAL)) flags |= CURL_CSELECT_ERR;
      ready.emplace_back(socket, flags);
    }
    int running = 0;
    for (const auto& [socket, flags] : ready) {
      curl_multi_socket_action(multi_, socket, flags, &running);
    }
    if (timeoutDue()) {
      deadline_ = -1;
      curl_multi_socket_action(multi_, CURL_SOCKET_TIMEOUT, 0, &running);
    }
    finishDoneTransfers();
  }

  void begin(std::unique_ptr<Transfer> transfer) {
    if (idleHandles_.empty()) {
      transfer->easy = curl_easy_init();
    } else {
      transfer->easy = idleHandles_.back();
      idleHandles_.pop_back();
    }
    Transfer* raw = transfer.get();
    transfers_[raw->id] = std::move(transfer);
    if (!configure(*raw)) return;
    curl_multi_add_handle(multi_, raw->easy);
  }

  // Ends a transfer without reporting anything more.
  void release(Transfer* transfer) {
    curl_multi_remove_handle(multi_, transfer->easy);
    // Making a handle costs more than resetting one (configure() resets it).
    if (idleHandles_.size() < kIdleHandles)
      idleHandles_.push_back(std::exchange(transfer->easy, nullptr));
    transfers_.erase(transfer->id);
  }

  void complete(Transfer* transfer, std::optional<base::Error> error) {
    auto sink = transfer->sink;
    release(transfer);
    sink->complete(std::move(error));
  }

  // Sets the easy handle up for the transfer's current hop; false when the hop cannot start (the
  // transfer has then been completed with the reason).
  bool configure(Transfer& transfer) {
    CURL* easy = transfer.easy;
    const Request& request = transfer.request;
    curl_easy_reset(easy);
    curl_slist_free_all(transfer.headerList);
    transfer.headerList = nullptr;
    curl_slist_free_all(transfer.connectTo);
    transfer.connectTo = nullptr;
    transfer.status = 0;
    transfer.responseHeaders = {};
    transfer.redirectTo.reset();
    transfer.uploaded = 0;
    transfer.errorBuffer[0] = '\0';

    auto parts = parseUrl(request.url);
    if (!parts) {
      complete(&transfer, makeError(kErrorBadUrl));
      return false;
    }
    if (parts->scheme != "http" && parts->scheme != "https") {
      complete(&transfer, makeError(kErrorUnsupportedUrl));
      return false;
    }

    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PRIVATE, &transfer);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.errorBuffer);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    if (driver_ == Driver::MainLoop) {
      curl_easy_setopt(easy, CURLOPT_CLOSESOCKETFUNCTION, &Engine::onCloseSocket);
      curl_easy_setopt(easy, CURLOPT_CLOSESOCKETDATA, this);
    }
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Engine::onHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Engine::onData);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &Engine::onProgress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);

    if (request.method == "GET") {
      curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    } else if (request.method == "HEAD") {
      curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
    } else {
      if (request.method != "POST")
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.method.c_str());
      if (request.method == "POST" || !request.body.empty()) {
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(request.body.size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.data());
      }
    }

    for (const auto& [name, value] : request.headers) {
      // libcurl writes Content-Length from the body itself, so it is always the byte count.
      if (equalsIgnoringCase(name, "Content-Length")) continue;
      if (equalsIgnoringCase(name, "Cookie") && request.shouldHandleCookies) continue;
      std::string line = value.empty() ? name + ";" : name + ": " + value;
      transfer.headerList = curl_slist_append(transfer.headerList, line.c_str());
    }
    if (request.shouldHandleCookies) {
      std::string cookie = request.headers.value("Cookie").value_or("");
      std::string stored =
          CookieStore::requestHeaderValue(CookieStore::shared().cookiesForUrl(request.url));
      if (!stored.empty()) cookie = cookie.empty() ? stored : cookie + "; " + stored;
      if (!cookie.empty()) {
        transfer.headerList = curl_slist_append(transfer.headerList, ("Cookie: " + cookie).c_str());
      }
    }
    // A body goes out at once instead of after a "100 Continue" the server may never send.
    transfer.headerList = curl_slist_append(transfer.headerList, "Expect:");
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer.headerList);

    const auto& exceptions = request.certificateExceptionDomains;
    if (std::any_of(exceptions.begin(), exceptions.end(), [&](const std::string& domain) {
          return hostMatchesDomain(parts->host, domain);
        })) {
      curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 0L);
      curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 0L);
    } else {
      transfer.trustedPem = TlsPolicy::trustedCertificates();
      if (!transfer.trustedPem.empty()) {
        // The authorities must not end up in libcurl's shared cache of the system's store.
        curl_easy_setopt(easy, CURLOPT_CA_CACHE_TIMEOUT, 0L);
        curl_easy_setopt(easy, CURLOPT_SSL_CTX_FUNCTION, &addTrustedCertificates);
        curl_easy_setopt(easy, CURLOPT_SSL_CTX_DATA, &transfer.trustedPem);
      }
    }

    {
      auto& hosts = hostMap();
      std::lock_guard lock(hosts.mutex);
      auto mapped = hosts.addresses.find(parts->host);
      if (mapped != hosts.addresses.end()) {
        std::string rule = parts->host + "::" + mapped->second + ":";
        transfer.connectTo = curl_slist_append(nullptr, rule.c_str());
        curl_easy_setopt(easy, CURLOPT_CONNECT_TO, transfer.connectTo);
      }
    }

    if (transfer.synchronous && request.timeoutInterval > 0) {
      // Idle time-out on the real clock: connecting, then less than a byte a second.
      auto seconds = static_cast<long>(std::ceil(request.timeoutInterval));
      curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                       static_cast<long>(request.timeoutInterval * 1000));
      curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
      curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, std::max(1L, seconds));
    }
    return true;
  }

  static size_t onHeader(char* buffer, size_t size, size_t count, void* data) {
    auto& transfer = *static_cast<Transfer*>(data);
    const size_t length = size * count;
    std::string_view line = trimHeaderLine(std::string_view(buffer, length));
    if (line.rfind("HTTP/", 0) == 0) {
      // A new answer head (after a 100 Continue, or the next hop).
      transfer.responseHeaders = {};
      size_t space = line.find(' ');
      int status = 0;
      if (space != std::string_view::npos) {
        std::from_chars(line.data() + space + 1, line.data() + line.size(), status);
      }
      transfer.status = status;
    } else if (line.empty()) {
      headersComplete(transfer);
    } else if (size_t colon = line.find(':'); colon != std::string_view::npos) {
      transfer.responseHeaders.add(std::string(trimHeaderLine(line.substr(0, colon))),
                                   std::string(trimHeaderLine(line.substr(colon + 1))));
    }
    return length;
  }

  static void headersComplete(Transfer& transfer) {
    if (transfer.status >= 100 && transfer.status < 200) return;
    const Request& request = transfer.request;
    if (request.shouldHandleCookies) {
      auto setCookies = transfer.responseHeaders.values("Set-Cookie");
      if (!setCookies.empty()) CookieStore::shared().setCookiesFromHeaders(setCookies, request.url);
    }
    static constexpr int kRedirects[] = {301, 302, 303, 307, 308};
    auto location = transfer.responseHeaders.value("Location");
    if (location && std::find(std::begin(kRedirects), std::end(kRedirects), transfer.status) !=
                        std::end(kRedirects)) {
      transfer.redirectTo = resolveUrl(request.url, *location);
      if (transfer.redirectTo) {
        transfer.sink->activity();
        return;
      }
    }
    Response response;
    response.url = request.url;
    response.statusCode = transfer.status;
    response.headers = transfer.responseHeaders;
    if (auto contentLength = response.headers.value("Content-Length")) {
      std::int64_t value = -1;
      auto [end, error] = std::from_chars(contentLength->data(),
                                          contentLength->data() + contentLength->size(), value);
      if (error == std::errc() && value >= 0) response.expectedContentLength = value;
    }
    transfer.responseSent = true;
    transfer.sink->response(std::move(response));
  }

  static size_t onData(char* buffer, size_t size, size_t count, void* data) {
    auto& transfer = *static_cast<Transfer*>(data);
    const size_t length = size * count;
    // The body of a redirect is not the answer.
    if (!transfer.redirectTo && transfer.responseSent && length > 0) {
      transfer.sink->data(buffer, length);
    }
    return length;
  }

  static int onProgress(void* data, curl_off_t, curl_off_t, curl_off_t, curl_off_t uploadNow) {
    auto& transfer = *static_cast<Transfer*>(data);
    if (uploadNow > transfer.uploaded) {
      transfer.sink->uploadProgress(uploadNow - transfer.uploaded, uploadNow,
                                    static_cast<std::int64_t>(transfer.request.body.size()));
      transfer.uploaded = uploadNow;
    }
    return 0;
  }

  void done(Transfer& transfer, CURLcode result) {
    if (result != CURLE_OK) {
      long osErrno = 0;
      curl_easy_getinfo(transfer.easy, CURLINFO_OS_ERRNO, &osErrno);
      complete(&transfer, transportError(result, osErrno, transfer.errorBuffer));
      return;
    }
    if (transfer.redirectTo) {
      if (++transfer.redirects > kMaxRedirects) {
        complete(&transfer, makeError(kErrorTooManyRedirects));
        return;
      }
      follow(transfer);
      return;
    }
    auto sink = transfer.sink;
    release(&transfer);
    sink->complete(std::nullopt);
  }

  void follow(Transfer& transfer) {
    Request& request = transfer.request;
    const int status = transfer.status;
    auto from = parseUrl(request.url);
    auto to = parseUrl(*transfer.redirectTo);
    // As browsers do: a POST answered by 301 or 302, and anything but HEAD answered by 303,
    // is followed by a GET without the body.
    bool toGet = (status == 303 && request.method != "HEAD") ||
                 ((status == 301 || status == 302) && request.method == "POST");
    if (toGet) {
      request.method = "GET";
      request.body.clear();
      request.headers.remove("Content-Type");
    }
    if (from && to && from->scheme == "https" && to->scheme != "https") {
      complete(&transfer, makeError(kErrorInsecureRedirect));
      return;
    }
    if (!from || !to || !sameOrigin(*from, *to)) keepOnlyForwardableHeaders(request);
    request.url = *transfer.redirectTo;
    curl_multi_remove_handle(multi_, transfer.easy);
    if (configure(transfer)) curl_multi_add_handle(multi_, transfer.easy);
  }

  void drain() {
    {
      std::lock_guard lock(deliveryMutex_);
      drainPending_ = false;
    }
    for (;;) {
      std::function<void()> event;
      bool handOn;
      {
        std::lock_guard lock(deliveryMutex_);
        if (deliveries_.empty()) return;
        event = std::move(deliveries_.front());
        deliveries_.pop_front();
        // The events behind this one get a task of their own too: a handler that runs a nested
        // loop (and waits for one of them) takes them there, in order.
        handOn = !deliveries_.empty() && !drainPending_;
        drainPending_ = drainPending_ || handOn;
      }
      if (handOn) base::RunLoop::main().post([this] { drain(); });
      event();
    }
  }

  std::mutex deliveryMutex_;
  std::deque<std::function<void()>> deliveries_;
  bool drainPending_ = false;
  const Driver driver_;
  std::mutex mutex_;
  std::vector<std::function<void()>> commands_;
  CURLM* multi_ = nullptr;
  // On the driving thread only.
  std::map<std::uint64_t, std::unique_ptr<Transfer>> transfers_;
  std::vector<CURL*> idleHandles_;
  std::thread thread_;
  // Main loop only.
  GSource* source_ = nullptr;
  std::map<curl_socket_t, std::unique_ptr<PolledSocket>> sockets_;
  gint64 deadline_ = -1;  // when libcurl wants its time-out action (monotonic µs), or -1
};

class SynchronousSink final : public Sink {
 public:
  void response(Response response) override { result_.response = std::move(response); }
  void data(const char* bytes, size_t length) override { result_.data.append(bytes, length); }
  void uploadProgress(std::int64_t, std::int64_t, std::int64_t) override {}
  void activity() override {}
  void complete(std::optional<base::Error> error) override {
    std::lock_guard lock(mutex_);
    result_.error = std::move(error);
    done_ = true;
    finished_.notify_all();
  }

  SynchronousResult wait() {
    std::unique_lock lock(mutex_);
    finished_.wait(lock, [this] { return done_; });
    return std::move(result_);
  }

 private:
  std::mutex mutex_;
  std::condition_variable finished_;
  bool done_ = false;
  SynchronousResult result_;
};

// Main thread only.
std::vector<std::weak_ptr<Connection>>& startedConnections() {
  static auto* connections = new std::vector<std::weak_ptr<Connection>>();
  return *connections;
}

// Calls `visit` with each connection start() began that is still running, oldest first.
template <typename Visit>
void visitRunningConnections(Visit visit) {
  for (const auto& weak : startedConnections()) {
    auto connection = weak.lock();
    if (connection && connection->isRunning()) visit(*connection);
  }
}

std::mutex g_factoryMutex;
Connection::Factory g_factory;
std::function<void(const ExchangeRecord&)> g_exchangeObserver;  // under g_factoryMutex

std::function<void(const ExchangeRecord&)> exchangeObserver() {
  std::lock_guard lock(g_factoryMutex);
  return g_exchangeObserver;
}

double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The handlers with the end of the exchange told to `observer` as well.
ConnectionHandlers observed(const Request& request, ConnectionHandlers handlers,
                            std::function<void(const ExchangeRecord&)> observer) {
  auto record = std::make_shared<ExchangeRecord>();
  record->method = request.method;
  record->url = request.url;
  const auto start = std::chrono::steady_clock::now();
  handlers.response = [record, inner = std::move(handlers.response)](const Response& response) {
    record->statusCode = response.statusCode;
    if (inner) inner(response);
  };
  handlers.finish = [record, start, observer, inner = std::move(handlers.finish)] {
    record->seconds = secondsSince(start);
    observer(*record);
    if (inner) inner();
  };
  handlers.failure = [record, start, observer,
                      inner = std::move(handlers.failure)](const base::Error& error) {
    if (error.code != kErrorCancelled) {
      record->error = error;
      record->seconds = secondsSince(start);
      observer(*record);
    }
    if (inner) inner(error);
  };
  return handlers;
}

class ConnectionCurl final : public Connection,
                             public std::enable_shared_from_this<ConnectionCurl> {
 public:
  ConnectionCurl(Request request, ConnectionHandlers handlers)
      : request_(std::move(request)), handlers_(std::move(handlers)) {}

  void begin();

  void cancel(CancelNotice notice) override {
    if (!running_) return;
    auto failure = handlers_.failure;
    end();
    Engine::mainLoop().cancel(id_);
    if (notice == CancelNotice::Failure && failure) {
      base::RunLoop::main().post([failure] { failure(makeError(kErrorCancelled)); });
    }
  }

  bool isRunning() const override { return running_; }
  const Request& originalRequest() const override { return request_; }

  // Runs `event` on the main loop unless the connection has ended by then. The exchange counts as
  // active from when libcurl reported the event, however late the loop gets to it: a clock that
  // moved on meanwhile must not make old bytes look fresh.
  void deliver(std::function<void(ConnectionCurl&)> event) {
    const double reportedAt = base::now();
    Engine::mainLoop().deliver([self = shared_from_this(), event = std::move(event), reportedAt] {
      if (!self->running_) return;
      self->lastActivity_ = std::max(self->lastActivity_, reportedAt);
      event(*self);
    });
  }

  const ConnectionHandlers& handlers() const { return handlers_; }

  void completed(const std::optional<base::Error>& error) {
    end();
    if (error) {
      if (handlers_.failure) handlers_.failure(*error);
    } else if (handlers_.finish) {
      handlers_.finish();
    }
  }

 private:
  void armTimer(double delay) {
    std::weak_ptr<ConnectionCurl> weak = weak_from_this();
    timer_ = base::Timer::schedule(delay, false, [weak](base::Timer&) {
      if (auto self = weak.lock()) self->checkIdleTime();
    });
  }

  void checkIdleTime() {
    if (!running_) return;
    const double idle = base::now() - lastActivity_;
    if (idle < request_.timeoutInterval) {
      armTimer(request_.timeoutInterval - idle);
      return;
    }
    end();
    Engine::mainLoop().cancel(id_);
    if (handlers_.failure) handlers_.failure(timeoutError(request_.timeoutInterval));
  }

  // Stops reporting. The handlers are released in a later task, because this may run inside one.
  void end() {
    running_ = false;
    if (timer_) timer_->invalidate();
    timer_.reset();
    base::RunLoop::main().post([self = shared_from_this()] { self->handlers_ = {}; });
  }

  Request request_;
  ConnectionHandlers handlers_;
  std::uint64_t id_ = 0;
  bool running_ = true;
  double lastActivity_ = 0;
  std::shared_ptr<base::Timer> timer_;
};

class MainLoopSink final : public Sink {
 public:
  explicit MainLoopSink(std::shared_ptr<ConnectionCurl> connection)
      : connection_(std::move(connection)) {}

  void response(Response response) override {
    connection_->deliver([response = std::move(response)](ConnectionCurl& connection) {
      if (connection.handlers().response) connection.handlers().response(response);
    });
  }
  void data(const char* bytes, size_t length) override {
    connection_->deliver([chunk = std::string(bytes, length)](ConnectionCurl& connection) {
      if (connection.handlers().data) connection.handlers().data(chunk);
    });
  }
  void uploadProgress(std::int64_t step, std::int64_t total, std::int64_t expected) override {
    connection_->deliver([=](ConnectionCurl& connection) {
      if (connection.handlers().uploadProgress) {
        connection.handlers().uploadProgress(step, total, expected);
      }
    });
  }
  void activity() override {
    connection_->deliver([](ConnectionCurl&) {});
  }
  void complete(std::optional<base::Error> error) override {
    connection_->deliver(
        [error = std::move(error)](ConnectionCurl& connection) { connection.completed(error); });
  }

 private:
  std::shared_ptr<ConnectionCurl> connection_;
};

void ConnectionCurl::begin() {
  lastActivity_ = base::now();
  if (Reachability::forcedStatus() == NetworkStatus::NotReachable) {
    // No route at all: the phone fails such a request at once.
    deliver([](ConnectionCurl& connection) {
      connection.completed(makeError(kErrorNotConnectedToInternet));
    });
    return;
  }
  if (request_.timeoutInterval > 0) armTimer(request_.timeoutInterval);
  auto transfer = std::make_unique<Transfer>();
  transfer->id = id_ = Engine::nextId();
  transfer->request = request_;
  transfer->sink = std::make_shared<MainLoopSink>(shared_from_this());
  Engine::mainLoop().add(std::move(transfer));
}

}  // namespace

std::shared_ptr<Connection> Connection::start(Request request, ConnectionHandlers handlers) {
  Factory factory;
  {
    std::lock_guard lock(g_factoryMutex);
    factory = g_factory;
  }
  if (auto observer = exchangeObserver())
    handlers = observed(request, std::move(handlers), std::move(observer));
  std::shared_ptr<Connection> connection;
  if (factory) {
    connection = factory(std::move(request), std::move(handlers));
  } else {
    auto curl = std::make_shared<ConnectionCurl>(std::move(request), std::move(handlers));
    curl->begin();
    connection = curl;
  }
  auto& started = startedConnections();
  started.erase(std::remove_if(started.begin(), started.end(),
                               [](const auto& weak) { return weak.expired(); }),
                started.end());
  started.push_back(connection);
  return connection;
}

SynchronousResult Connection::sendSynchronousRequest(Request request) {
  if (Reachability::forcedStatus() == NetworkStatus::NotReachable) {
    SynchronousResult result;
    result.error = makeError(kErrorNotConnectedToInternet);
    return result;
  }
  auto observer = exchangeObserver();
  ExchangeRecord record{request.method, request.url};
  const auto start = std::chrono::steady_clock::now();
  auto sink = std::make_shared<SynchronousSink>();
  auto transfer = std::make_unique<Transfer>();
  transfer->id = Engine::nextId();
  transfer->synchronous = true;
  transfer->request = std::move(request);
  transfer->sink = sink;
  Engine::worker().add(std::move(transfer));
  SynchronousResult result = sink->wait();
  if (observer) {
    record.statusCode = result.response ? result.response->statusCode : 0;
    record.error = result.error;
    record.seconds = secondsSince(start);
    observer(record);
  }
  return result;
}

void Connection::setFactory(Factory factory) {
  std::lock_guard lock(g_factoryMutex);
  g_factory = std::move(factory);
}

void Connection::setExchangeObserver(std::function<void(const ExchangeRecord&)> observer) {
  std::lock_guard lock(g_factoryMutex);
  g_exchangeObserver = std::move(observer);
}

void Connection::mapHost(std::string host, std::string address) {
  auto& hosts = hostMap();
  std::lock_guard lock(hosts.mutex);
  hosts.addresses[std::move(host)] = std::move(address);
}

void Connection::clearHostMappings() {
  auto& hosts = hostMap();
  std::lock_guard lock(hosts.mutex);
  hosts.addresses.clear();
}

size_t Connection::runningCount() {
  size_t count = 0;
  visitRunningConnections([&](const Connection&) { ++count; });
  return count;
}

std::vector<Request> Connection::runningRequests() {
  std::vector<Request> requests;
  visitRunningConnections(
      [&](const Connection& connection) { requests.push_back(connection.originalRequest()); });
  return requests;
}

void Connection::cancelAll() {
  auto started = std::move(startedConnections());
  startedConnections().clear();
  for (const auto& weak : started) {
    if (auto connection = weak.lock()) connection->cancel();
  }
}

}  // namespace net
