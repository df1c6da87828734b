// The transport of the per-request client: requests by method code, the device registration a
// request may wait for, the multipart upload, plain requests to outside sites, connection events,
// notices, cancel and the running count.

#include <utility>

#include "app/core/api/DeviceEndpoints.h"
#include "app/core/network/APIHelper.h"
#include "app/core/network/APIServers.h"
#include "app/core/network/BaseModel.h"
#include "app/core/network/MutableDictionaryHTTP.h"
#include "app/core/network/RequestFailure.h"
#include "app/core/network/RequestSigning.h"
#include "app/core/network/SignInExpiry.h"
#include "app/core/session/UserInfoModel.h"
#include "app/core/storage/TQCacheManager.h"
#include "platform/base/run_loop.h"
#include "platform/base/value.h"

namespace {

constexpr const char* kFormContentType = "application/x-www-form-urlencoded";

// indicatorVisible remembers what the handler was last told, or would have been told had one been
// set, so changeRunningCount can tell a real change from a mere change of number.
struct Activity {
  int runningCount = 0;
  bool indicatorVisible = false;
  std::function<void(bool)> indicatorHandler;
  std::function<void()> pushRegistration;
};

// Touched on the main thread only. Lives for the whole process: an exchange may give its place
// in the count back while statics are torn down.
Activity& activity() {
  static auto* shared = new Activity();
  return *shared;
}

// Two overlapping exchanges move the count 0, 1, 2, 1, 0, and the handler hears true at the first
// step and false at the last. The new visibility is stored before the call, so a handler that asks
// the client reads the same value it was given.
void changeRunningCount(int delta) {
  auto& state = activity();
  state.runningCount += delta;
  const bool visible = state.runningCount > 0;
  if (visible == state.indicatorVisible) return;
  state.indicatorVisible = visible;
  if (state.indicatorHandler) state.indicatorHandler(visible);
}

}  // namespace

// An exchange's place in the running count: taken when the connection starts, given back when the
// client ends the exchange or when the connection lets go of its handlers, whichever comes first.
// The connection lets go after its last event and also after a cancel that bypassed the client
// (every connection cancelled at once), when the client hears nothing.
class APIHelper::RunningExchange {
 public:
  RunningExchange() { changeRunningCount(+1); }
  ~RunningExchange() { end(); }
  // A copy would carry its own counted_ flag and give the same place back twice.
  RunningExchange(const RunningExchange&) = delete;
  RunningExchange& operator=(const RunningExchange&) = delete;

  void end() {
    // The flag falls before the count changes, so a second call, or the destructor after an
    // explicit end, subtracts nothing.
    if (std::exchange(counted_, false)) changeRunningCount(-1);
  }

 private:
  bool counted_ = true;
};

namespace {

std::string queryText(const base::Json& params, bool encode) {
  return MutableDictionaryHTTP::toContent(params, encode).value_or("");
}

// Parameters that yield no text leave the address ending in a bare "?".
// testGetRequestWithUrlString avoids that by using the plain address when it has no parameters.
std::string withQuery(const std::string& url, const base::Json& params) {
  return url + "?" + queryText(params, true);
}

void setBody(net::Request& request, std::string body) {
  // The platform writes it from the body as well: always the byte count, never a text length.
  request.headers.set("Content-Length", std::to_string(body.size()));
  request.body = std::move(body);
}

// Without cookie text the header is left alone, so a "Cookie" the request already carries stays.
void setCookies(net::Request& request, const APIHelper::Cookies& cookies) {
  std::string value = net::CookieStore::requestHeaderValue(cookies);
  if (!value.empty()) request.headers.set("Cookie", std::move(value));
}

void addHeaders(net::Request& request, const net::HeaderFields& headers) {
  for (const auto& [name, value] : headers) request.headers.set(name, value);
}

enum class Variant { Asynchronous, Synchronous };

// The request of a method code; nothing for a code outside 0-10. The synchronous variant sends
// no "Referer" and never the charset of the publish-result check.
std::optional<net::Request> requestFor(const std::string& url, const base::Json& params, int method,
                                       Variant variant) {
  const bool asynchronous = variant == Variant::Asynchronous;
  net::Request request;
  request.timeoutInterval = APIHelper::kTimeout;
  if (method >= 0 && method <= 3) {
    request.url = withQuery(url, params);
    if (asynchronous) request.headers.set("Referer", APIServers::address(APIServers::kMainSite));
    request.headers.set("Content-Type", "text/html");
  } else if (method >= 4 && method <= 8) {
    request.url = url;
    request.method = "POST";
    // This is a prefix test against the current API host, so an address with more text after the
    // file name matches too, and the test follows a switch to the test server.
    const bool declaresCharset =
        asynchronous && url.starts_with(APIHelper::apiHost() + APIHelper::kPublishResultCheckFile);
    request.headers.set("Content-Type", declaresCharset
                                            ? std::string(kFormContentType) + "; charset=UTF-8"
                                            : std::string(kFormContentType));
    setBody(request, queryText(params, true));
    if (asynchronous) request.headers.set("Referer", APIServers::address(APIServers::kMainSite));
  } else if (method == 9 || method == 10) {
    // This branch does not look at the variant, so a synchronous request with code 9 or 10 carries
    // a "Referer" too. Code 9 names the forum site, code 10 the main site.
    request.url = url;
    request.headers.set("Referer", APIServers::address(method == 9 ? APIServers::kForumSite
                                                                   : APIServers::kMainSite));
  } else {
    return std::nullopt;
  }
  return request;
}

// Every line ends in CR LF; the image part is followed by CR LF and the closing delimiter, with
// no line end after it.
std::string multipartBody(const base::Json& params, const base::Bytes& image) {
  // One string serves as opener and closer: "--AaB03x" starts each part, and the same text with
  // "--" behind it ends the body.
  const std::string boundaryLine = std::string("--") + APIHelper::kMultipartBoundary;
  std::string body;
  for (const auto& entry : params.items()) {
    body += boundaryLine + "\r\n";
    body += "Content-Disposition: form-data; name=\"" + entry.key() + "\"\r\n\r\n";
    body += base::stringValue(entry.value()) + "\r\n";
  }
  body += boundaryLine + "\r\n";
  body += std::string("Content-Disposition: form-data; name=\"") + APIHelper::kImagePartName +
          "\"; filename=\"" + APIHelper::kImageFileName + "\"\r\n";
  body += std::string("Content-Type: ") + APIHelper::kImageContentType + "\r\n\r\n";
  // Image bytes go in as they are. The string counts its length, so zero bytes inside the picture
  // do not cut the body short, and setBody later declares the full size.
  body.append(image.begin(), image.end());
  body += "\r\n" + boundaryLine + "--";
  return body;
}

base::Error unsupportedRequestError() {
  return base::Error(APIHelper::kUnsupportedRequestText, APIHelper::kUnsupportedRequest,
                     APIHelper::kUnsupportedRequestText);
}

}  // namespace

APIHelper::Ptr APIHelper::create() {
  // The constructor is private, which std::make_shared could not reach.
  Ptr helper(new APIHelper());
  setHostType(0);
  return helper;
}

// ---- Process-wide state

void APIHelper::setHostType(int type) {
  if (type == 1) APIServers::useTestApiServer();
}

std::string APIHelper::apiHost() { return APIServers::apiHost(); }

int APIHelper::runningCount() { return activity().runningCount; }

bool APIHelper::isNetworkActivityIndicatorVisible() { return activity().indicatorVisible; }

// A handler set while exchanges run is not told the current state; it hears the next change. Read
// isNetworkActivityIndicatorVisible() for the starting value.
void APIHelper::setNetworkActivityIndicatorHandler(std::function<void(bool)> handler) {
  activity().indicatorHandler = std::move(handler);
}

void APIHelper::setPushRegistrationHandler(std::function<void()> handler) {
  activity().pushRegistration = std::move(handler);
}

// ---- Blocks

void APIHelper::setFinishBlock(FinishBlock block) { finish_ = std::move(block); }
void APIHelper::setReceiveBlock(ReceiveBlock block) { receive_ = std::move(block); }
void APIHelper::setSendBlock(SendBlock block) { send_ = std::move(block); }

// ---- Requests

std::string APIHelper::urlWithHost(std::string_view host, std::string_view path,
                                   std::string_view file) {
  std::string url(host);
  url.append(path);
  url.append(file);
  return url;
}

// The order matters. "channelid" goes in before signing so that the signature step sees it, and a
// request that must wait for the device is handed on unsigned, since the resend signs it. Signing
// comes before the network check, so the caller finds the signed parameters even when the request
// fails offline.
void APIHelper::requestWithUrlString(const std::string& url, base::Json& params, int method) {
  if (!params.is_object()) params = base::Json::object();
  params[RequestSigning::kChannelIdKey] = RequestSigning::kChannelId;
  if (method < 0 || method > 10) return refuseUnsupportedRequest();
  if (needsDeviceRegistration(method)) return registerDeviceFirst(url, params, method);
  MutableDictionaryHTTP::addSignWhitHttpMethod(params, method);
  if (!initUrlConnection()) return;
  // The optional holds a request here, because codes outside 0-10 were refused above and
  // requestFor answers nothing for those alone.
  startConnection(*requestFor(url, params, method, Variant::Asynchronous));
}

base::Bytes APIHelper::synchronousRequestWithUrlString(const std::string& url, base::Json& params,
                                                       int method) {
  // The exchange below bypasses startConnection: isConnecting() stays false, the running count
  // does not move, and the receive and send blocks hear nothing.
  MutableDictionaryHTTP::addSignWhitHttpMethod(params, method);
  if (!initUrlConnection()) return data_;
  auto request = requestFor(url, params, method, Variant::Synchronous);
  // A code outside 0-10 ends here with the emptied buffer and no notice, where the asynchronous
  // path would report the unsupported request.
  if (!request) return data_;
  net::SynchronousResult result = net::Connection::sendSynchronousRequest(std::move(*request));
  // initUrlConnection has emptied data_, so it now holds this answer alone. No cancel follows, so
  // data() still has the bytes after the return.
  data_.insert(data_.end(), result.data.begin(), result.data.end());
  return data_;
}

void APIHelper::requestWithUrlStringParamsImageData(const std::string& url, base::Json& params,
                                                    const base::Bytes& imageData) {
  // Signing must come before multipartBody, which writes whatever `params` holds at that moment;
  // keys added later would be missing from the upload.
  MutableDictionaryHTTP::addSignWhitHttpMethod(params, 4);
  std::string body = multipartBody(params, imageData);
  if (!initUrlConnection()) return;

  net::Request request;
  request.url = url;
  request.method = "POST";
  request.timeoutInterval = kTimeout;
  request.headers.set("Content-Type",
                      std::string("multipart/form-data; boundary=") + kMultipartBoundary);
  setBody(request, std::move(body));

  // The connection starts in a task of its own; a cancel or another request before it runs
  // leaves it unstarted.
  waiting_ = true;
  // Unlike the wait for a device registration, this task holds the client strongly, so a caller
  // may let go of it before the upload starts. The exchange number is taken after
  // initUrlConnection, which may have advanced it: queued under 3, a cancel makes it 4 and the
  // task returns without sending.
  base::RunLoop::main().post(
      [self = self(), exchange = exchange_, request = std::move(request)]() mutable {
        if (self->exchange_ != exchange || !self->waiting_) return;
        self->waiting_ = false;
        self->startConnection(std::move(request));
      });
}

void APIHelper::requestHttpData(const base::Json& params, std::string_view method,
                                const std::string& url) {
  // requestWithUrlString writes into its parameters, so it gets a copy and the caller's object
  // stays unsigned. The verb is compared exactly: "post" in lower case is sent with code 2.
  base::Json copy = params.is_object() ? params : base::Json::object();
  requestWithUrlString(url, copy, method == "POST" ? 5 : 2);
}

void APIHelper::testPostRequestWithUrlString(const std::string& url,
                                             const net::HeaderFields& headers,
                                             const std::string& content, const Cookies& cookies) {
  net::Request request;
  request.url = url;
  request.method = "POST";
  addHeaders(request, headers);
  if (!headers.contains("Content-Type")) request.headers.set("Content-Type", kFormContentType);
  // The body's length and the cookies are set after the caller's headers and replace theirs. In
  // the GET requests below the order is reversed, so there a caller's "Cookie" header wins over
  // `cookies`.
  setBody(request, content);
  setCookies(request, cookies);
  startPlainRequest(std::move(request));
}

void APIHelper::testGetRequestWithUrlString(const std::string& url, const base::Json& params,
                                            const Cookies& cookies,
                                            const net::HeaderFields& headers) {
  net::Request request;
  const bool hasParams = params.is_object() && !params.empty();
  request.url = hasParams ? withQuery(url, params) : url;
  request.headers.set("Content-Type", "text/html");
  setCookies(request, cookies);
  addHeaders(request, headers);
  startPlainRequest(std::move(request));
}

void APIHelper::testPostRequestWithUrlStringParamsAndCookies(const std::string& url,
                                                             const base::Json& params,
                                                             const Cookies& cookies) {
  net::Request request;
  request.url = url;
  request.method = "POST";
  request.headers.set("Content-Type", kFormContentType);
  setBody(request, queryText(params, true));
  setCookies(request, cookies);
  startPlainRequest(std::move(request));
}

void APIHelper::testPostRequestWithUrlStringParams(const std::string& url,
                                                   const base::Json& params) {
  net::Request request;
  request.url = url;
  request.method = "POST";
  request.headers.set("Content-Type", kFormContentType);
  setBody(request, queryText(params, false));
  startPlainRequest(std::move(request));
}

void APIHelper::test58CheckPhoneWithUrlString(const std::string& url,
                                              const net::HeaderFields& headers,
                                              const Cookies& cookies) {
  net::Request request;
  request.url = url;
  setCookies(request, cookies);
  addHeaders(request, headers);
  startPlainRequest(std::move(request));
}

void APIHelper::test58RequestVerCodeWithUrlString(const std::string& url,
                                                  const net::HeaderFields& headers,
                                                  const Cookies& cookies) {
  test58CheckPhoneWithUrlString(url, headers, cookies);
}

// ---- Starting

void APIHelper::endWithoutNotice() {
  // An idle client skips the cancel, so its tag survives into the next exchange. When something
  // runs or waits, the cancel clears the tag, including one set just before the new request.
  // cancel(false) leaves the blocks alone, so a finish block set for the new request is still
  // there.
  if (connection_ || waiting_) cancel(false);
}

bool APIHelper::initUrlConnection() {
  endWithoutNotice();
  if (!isNetworkAvailable()) {
    // The finish block runs inside this call, before the request method returns to its caller. It
    // may start another request on this client, so callers must stop at once on false.
    noticeFinished(RequestFailure::networkUnavailable());
    return false;
  }
  data_.clear();
  return true;
}

void APIHelper::refuseUnsupportedRequest() {
  endWithoutNotice();
  noticeFinished(unsupportedRequestError());
}

bool APIHelper::needsDeviceRegistration(int method) const {
  const long long deviceId = TQCacheManager::sharedCacheManagerForApp()->currentDeviceid();
  // With no stored id, code 5 waits when the user type is 0 and goes straight out for a signed-in
  // user, while code 7 waits in both cases. With an id of 1 or more nothing waits.
  switch (method) {
    case 2:
    case 5:
      return UserInfoModel::currentUserType() == 0 && deviceId < 1;
    case 7:
      return deviceId <= 0;
    default:
      return false;
  }
}

void APIHelper::registerDeviceFirst(const std::string& url, const base::Json& params, int method) {
  // This comes before the capture of exchange_ below, because ending an older exchange advances
  // the number; taken earlier, it would make the reply look outdated.
  endWithoutNotice();
  waiting_ = true;
  auto registration = create();
  registration->setFinishBlock(
      [waiting = std::weak_ptr<APIHelper>(self()), exchange = exchange_, url, params, method](
          const Ptr& registration, const std::optional<base::Error>& error) {
        auto client = waiting.lock();
        // A client cancelled or used for another request meanwhile waits for nothing any more.
        if (client && (client->exchange_ != exchange || !client->waiting_)) client = nullptr;
        if (error) {
          if (client) client->waitingRequestFailed();
          return;
        }
        // A completed exchange without a single byte counts as a failed registration, just like a
        // transport error.
        if (registration->data().empty()) {
          if (client) client->waitingRequestFailed();
          return;
        }

        const BaseModel answer = BaseModel::initWithData(registration->data());
        const long long deviceId = base::integerValue(base::member(answer.result, "deviceid"));
        auto cache = TQCacheManager::sharedCacheManagerForApp();
        // The id is stored even when the client has gone or moved on, so later requests find it
        // and need no registration of their own.
        if (deviceId > 0) {
          if (deviceId != cache->currentDeviceid()) cache->setDeviceid(deviceId);
          if (client) {
            // Cleared before the resend. Otherwise initUrlConnection would take the client for one
            // still waiting and cancel it, which would clear the caller's tag.
            client->waiting_ = false;
            // requestWithUrlString writes into its argument, and the captured parameters are
            // constant inside this lambda.
            base::Json resent = params;
            client->requestWithUrlString(url, resent, method);
          }
        } else if (client) {
          client->waitingRequestFailed();
        }
        // Reached after any non-empty answer, whether or not it brought an id and whether or not a
        // client still waits.
        if (!TQCacheManager::currentPushStatus() && activity().pushRegistration)
          activity().pushRegistration();
      });
  api::registDeviceWithPid(*registration, base::absent(), base::absent());
}

void APIHelper::waitingRequestFailed() {
  // The flag falls before the notice because the finish block may start a request that waits in
  // its turn; clearing it afterwards would drop that new wait.
  waiting_ = false;
  noticeFinished(RequestFailure::registrationFailed());
}

void APIHelper::startConnection(net::Request request) {
  // The finish and failure handlers carry this number so that they can tell, after the notice,
  // whether the client has already moved on to another exchange.
  const std::uint64_t exchange = exchange_;
  // The connection holds the client while the exchange runs.
  net::ConnectionHandlers handlers;
  handlers.response = [self = self()](const net::Response& response) {
    self->didReceiveResponse(response);
  };
  handlers.data = [self = self()](std::string_view chunk) { self->didReceiveData(chunk); };
  handlers.uploadProgress = [self = self()](std::int64_t written, std::int64_t total,
                                            std::int64_t expected) {
    self->noticeSend(written, total, expected);
  };
  // Held by the handlers only, so the count cannot outlive the exchange.
  auto counted = std::make_shared<RunningExchange>();
  // Only a weak reference is kept here, enough for cancel to give the place back early without
  // holding it open.
  counted_ = counted;
  handlers.finish = [self = self(), exchange, counted] { self->didFinishLoading(exchange); };
  handlers.failure = [self = self(), exchange](const base::Error& error) {
    self->didFailWithError(error, exchange);
  };
  connection_ = net::Connection::start(std::move(request), std::move(handlers));
}

void APIHelper::startPlainRequest(net::Request request) {
  endWithoutNotice();
  // Needed even after endWithoutNotice, which touches nothing on an idle client: bytes left by a
  // synchronous request would otherwise stand in front of the new answer.
  data_.clear();
  request.timeoutInterval = kTimeout;
  startConnection(std::move(request));
}

// ---- Connection events

void APIHelper::didReceiveResponse(const net::Response& response) {
  // Reset first, so a response without a length does not inherit the previous total. A declared
  // 2048 gives 2048, and a negative number gives 0.
  total_ = 0;
  response_ = response;
  if (auto length = response.headers.value("Content-Length")) {
    const long long declared = base::integerValueOfText(*length);
    total_ = declared > 0 ? static_cast<std::uint64_t>(declared) : 0;
  }
}

void APIHelper::didReceiveData(std::string_view chunk) {
  data_.insert(data_.end(), chunk.begin(), chunk.end());
  // Reports the running sum, not the chunk: pieces of 1000 and 500 bytes are announced as 1000 and
  // then 1500.
  noticeReceive(data_.size());
}

void APIHelper::didFinishLoading(std::uint64_t exchange) {
  // The notice precedes the cancel because the cancel empties data_, which the finish block reads.
  // connection_ is still set meanwhile, so a next request started by the block first ends this
  // exchange: 5 becomes 6, the numbers differ, and the new exchange is left running.
  noticeFinished(std::nullopt);
  // A finish block that started the next request on this client has ended this exchange already.
  if (exchange_ == exchange) cancel(false);
}

void APIHelper::didFailWithError(const base::Error& platformError, std::uint64_t exchange) {
  // Reachability is asked at the moment of failure, so the reported error reflects the network as
  // it is now, not as it was at the start.
  noticeFinished(RequestFailure::forPerRequestPath(platformError, isNetworkAvailable()));
  if (exchange_ == exchange) cancel(false);
}

// ---- Notices

void APIHelper::noticeFinished(const std::optional<base::Error>& error) {
  // The finish block may release the last outside reference to the client; this one keeps it alive
  // until the call returns.
  auto keep = self();
  // Taken out before the call, so blocks the finish block sets for a next request stay.
  FinishBlock finish = std::exchange(finish_, nullptr);
  receive_ = nullptr;
  send_ = nullptr;
  // Without a finish block the answer is not parsed either, so its return code goes unnoticed.
  if (!finish) return;
  // Must run before the finish block, which may start another request and so empty data_. After a
  // failure it reads whatever bytes had arrived.
  SignInExpiry::noteReturnCode(BaseModel::initWithData(data_).returncode);
  finish(keep, error);
}

void APIHelper::noticeReceive(std::uint64_t received) {
  if (receive_) receive_(received, total_);
}

void APIHelper::noticeSend(std::int64_t bytesWritten, std::int64_t totalBytesWritten,
                           std::int64_t totalBytesExpectedToWrite) {
  if (send_) send_(bytesWritten, totalBytesWritten, totalBytesExpectedToWrite);
}

// ---- Cancel

void APIHelper::cancel(bool notify) {
  // Releasing the connection can free the handlers, and with them the last reference to this
  // client, while the method still runs.
  auto keep = self();
  // Advanced before anything else, so a queued upload start or a pending registration reply that
  // captured the old number does nothing when its turn comes.
  const std::uint64_t exchange = ++exchange_;
  std::shared_ptr<net::Connection> running = connection_;
  const bool wasWaiting = std::exchange(waiting_, false);
  // data() still holds the bytes received so far while the finish block gets the cancellation.
  if ((running || wasWaiting) && notify) noticeFinished(RequestFailure::cancelled());
  // The finish block may have started another request on this client, which ended this one.
  if (exchange_ != exchange) return;
  if (running) {
    // The member is emptied before the connection is cancelled, so the client already counts as
    // idle during that call; `running` keeps the connection alive for it.
    connection_.reset();
    // Gives the place back now rather than when the handlers are released. If they are gone
    // already, the lock yields nothing and the count has been settled.
    if (auto counted = counted_.lock()) counted->end();
    running->cancel();
  }
  // An idle client reaches this point too, so a plain cancel() also discards the answer of a
  // synchronous request.
  data_.clear();
  tag_.reset();
}
