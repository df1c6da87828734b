#pragma once
// The per-request client of the listing platform's API. One client serves one request at a time:
// a screen makes one (or keeps one per kind of request), sets a finish block (and, for uploads, a
// send block), then calls one endpoint of the catalogue (app/core/api/) with it. The transport
// adds the common parameters and the signature, sends what the method code prescribes, and reports
// the end of the exchange through the finish block, which reads data() as a BaseModel envelope.
//
//   auto helper = APIHelper::create();
//   helper->setFinishBlock([](const APIHelper::Ptr& helper, const std::optional<base::Error>&
//   error) {
//     if (error) return toast(error->domain);
//     BaseModel envelope = BaseModel::initWithData(helper->data());
//   });
//   api::getCarInfo(*helper, carid);
//
// Method codes of requestWithUrlString: 0-3 GET with the parameters in the query, 4-8 form POST,
// 9 and 10 GET of the bare address (the parameters are signed but not sent). Each code also
// chooses the identity parameters (MutableDictionaryHTTP). Codes 2 and 5 with nobody signed in,
// and code 7, first register the device when no device id is stored, then send the request.
//
// Everything runs on the main thread; only synchronousRequestWithUrlString blocks its caller. A
// running exchange keeps its client alive; a client waiting for the device registration is held
// weakly, so a screen that lets go of it meanwhile gets nothing.

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/error.h"
#include "platform/base/json_fwd.h"
#include "platform/base/object.h"
#include "platform/base/value_types.h"
#include "platform/net/connection.h"
#include "platform/net/cookie_store.h"
#include "platform/net/http.h"

class APIHelper : public base::Object {
  QV_CLASS(APIHelper, base::Object)

 public:
  using Ptr = std::shared_ptr<APIHelper>;
  // Once per exchange, then dropped: the client and the failure, none for a completed exchange
  // whatever its HTTP status (the envelope's return code tells success).
  using FinishBlock =
      std::function<void(const Ptr& helper, const std::optional<base::Error>& error)>;
  // Bytes received so far and the expected total (the answer's Content-Length, 0 without one).
  using ReceiveBlock = std::function<void(std::uint64_t received, std::uint64_t expected)>;
  // Bytes written in this step, in total so far, and expected in total.
  using SendBlock = std::function<void(std::int64_t bytesWritten, std::int64_t totalBytesWritten,
                                       std::int64_t totalBytesExpectedToWrite)>;
  using Cookies = std::vector<net::Cookie>;

  static constexpr double kTimeout = 30;
  // The multipart photo upload: boundary, the image part's name, file name and type.
  static constexpr const char* kMultipartBoundary = "AaB03x";
  static constexpr const char* kImagePartName = "imagefile";
  static constexpr const char* kImageFileName = "release_car.jpg";
  static constexpr const char* kImageContentType = "image/png";
  // Asynchronous form requests to this file on the API host declare "charset=UTF-8".
  static constexpr const char* kPublishResultCheckFile =
      "/n/qvn/V1/PublishTool/CheckPubCarResult.ashx";
  // An operation the client does not know: a method code outside 0-10, an unknown car operation.
  static constexpr long kUnsupportedRequest = -105;
  static constexpr const char* kUnsupportedRequestText = "不支持的请求";

  // A new idle client.
  static Ptr create();

  // ---- Process-wide state
  // 1 makes the API test server the API host for the rest of the process; other values change
  // nothing.
  static void setHostType(int type);
  // The address the catalogue builds API addresses from (APIServers::apiHost()).
  static std::string apiHost();
  // The number of exchanges started and not yet ended, over all clients. The network activity
  // indicator is visible while it is above 0.
  static int runningCount();
  static bool isNetworkActivityIndicatorVisible();
  // The status bar's hook: called with the indicator's new visibility whenever it changes.
  static void setNetworkActivityIndicatorHandler(std::function<void(bool visible)> handler);
  // The shell's push registration (the launch handler's registerPUSH), run after a device
  // registration when no push settings are stored. Nothing happens while none is set.
  static void setPushRegistrationHandler(std::function<void()> handler);

  // ---- Network state
  static bool isNetworkAvailable();
  // 0 not reachable, 1 Wi-Fi, 2 cellular.
  static int currentNetworkStatus();
  // With the cellular generation told apart: 0 not reachable, 1 Wi-Fi, 2 cellular, 3 2G, 4 3G, 5
  // 4G.
  static int currentNetworkStatusDistinguishWWAN();
  // "NotNetwork", "Wifi", "WWAN", "2G", "3G", "4G" for the codes 0-5.
  static std::optional<std::string> currentNetworkStatusName();

  // ---- For web pages' own requests
  // Triple DES of "<device identifier>|<now, six decimals>": a short identity text.
  static std::string getHttpUdid();
  // The signature of `params` as they stand; nothing is added to them.
  static std::string getDetailSign(const base::Json& params);

  // ---- Blocks (each serves one exchange: set them again before the next request)
  void setFinishBlock(FinishBlock block);
  void setReceiveBlock(ReceiveBlock block);
  void setSendBlock(SendBlock block);

  // ---- Requests
  // Host, path and file joined without separators.
  static std::string urlWithHost(std::string_view host, std::string_view path,
                                 std::string_view file);
  // The asynchronous request. `params` receives "channelid", the common parameters of `method`
  // and "_sign"; the caller may read them afterwards (a request that waits for the device
  // registration is signed later, on a copy).
  void requestWithUrlString(const std::string& url, base::Json& params, int method);
  // Signs, sends and waits on the calling thread (30 s on the real clock); answers the bytes
  // received, empty when none came. No "channelid", no device registration, no finish notice.
  base::Bytes synchronousRequestWithUrlString(const std::string& url, base::Json& params,
                                              int method);
  // The multipart photo upload: `params` signed with code 4 as text parts, then the image part;
  // progress reaches the send block.
  void requestWithUrlStringParamsImageData(const std::string& url, base::Json& params,
                                           const base::Bytes& imageData);
  // `params` copied and sent with code 5 for the verb "POST", code 2 for any other.
  void requestHttpData(const base::Json& params, std::string_view method, const std::string& url);

  // Plain requests to outside sites: no common parameters, no signature, no network check (a
  // failure without network is reported as -100 when it comes). Cookies become one "Cookie"
  // header; the shared cookie store adds its own as well.
  // POST of `content`; "Content-Type" is the form type unless `headers` name one.
  void testPostRequestWithUrlString(const std::string& url, const net::HeaderFields& headers,
                                    const std::string& content, const Cookies& cookies);
  // GET with `params` (an object) as the percent-encoded query; headers "Content-Type"
  // "text/html", the cookies, then `headers` (later ones win).
  void testGetRequestWithUrlString(const std::string& url, const base::Json& params,
                                   const Cookies& cookies, const net::HeaderFields& headers);
  // Form POST of `params`, percent-encoded, with the cookies.
  void testPostRequestWithUrlStringParamsAndCookies(const std::string& url,
                                                    const base::Json& params,
                                                    const Cookies& cookies);
  // Form POST of `params` written without percent-encoding.
  void testPostRequestWithUrlStringParams(const std::string& url, const base::Json& params);
  // GET with the cookies, then `headers`.
  void test58CheckPhoneWithUrlString(const std::string& url, const net::HeaderFields& headers,
                                     const Cookies& cookies);
  void test58RequestVerCodeWithUrlString(const std::string& url, const net::HeaderFields& headers,
                                         const Cookies& cookies);

  // Ends the running exchange, or the request waiting for the device registration or its upload
  // start; with `notify` the finish block gets -101 "取消连接" first. Clears data() and tag()
  // in every case.
  void cancel(bool notify = true);
  // Ends what runs or waits on this client without notice and reports the unsupported-request
  // failure (kUnsupportedRequest) to the finish block at once; nothing is sent.
  void refuseUnsupportedRequest();
  // True while an exchange runs.
  bool isConnecting() const { return connection_ != nullptr; }

  // ---- Notices (the transport's own; public as they were)
  // Queues "NotificationLogout" when data() holds the sign-in expiry code, then calls and drops
  // the finish block; the receive and send blocks are dropped too.
  void noticeFinished(const std::optional<base::Error>& error);
  void noticeReceive(std::uint64_t received);
  void noticeSend(std::int64_t bytesWritten, std::int64_t totalBytesWritten,
                  std::int64_t totalBytesExpectedToWrite);

  // ---- State
  // The running exchange; null while idle.
  const std::shared_ptr<net::Connection>& connection() const { return connection_; }
  // The answer bytes received so far; valid until the finish block returns.
  const base::Bytes& data() const { return data_; }
  // The response head of the latest exchange.
  const std::optional<net::Response>& response() const { return response_; }
  // For the caller; cleared when an exchange ends or is cancelled.
  const std::any& tag() const { return tag_; }
  void setTag(std::any tag) { tag_ = std::move(tag); }
  // For the caller; the client never sets them.
  const std::optional<base::Error>& errHttpCode() const { return errHttpCode_; }
  void setErrHttpCode(std::optional<base::Error> error) { errHttpCode_ = std::move(error); }
  bool isFinished() const { return isFinished_; }
  void setIsFinished(bool finished) { isFinished_ = finished; }

 private:
  APIHelper() = default;

  // Ends whatever runs or waits on this client, without notice.
  void endWithoutNotice();
  // Ends a running exchange and checks the network: false (after the -100 notice) when offline.
  bool initUrlConnection();
  bool needsDeviceRegistration(int method) const;
  void registerDeviceFirst(const std::string& url, const base::Json& params, int method);
  void waitingRequestFailed();
  void startConnection(net::Request request);
  void startPlainRequest(net::Request request);

  // Connection events.
  void didReceiveResponse(const net::Response& response);
  void didReceiveData(std::string_view chunk);
  void didFinishLoading(std::uint64_t exchange);
  void didFailWithError(const base::Error& platformError, std::uint64_t exchange);

  // The running exchange's place in the running count; see APIHelperTransport.cpp.
  class RunningExchange;

  std::shared_ptr<net::Connection> connection_;
  std::weak_ptr<RunningExchange> counted_;
  base::Bytes data_;
  std::optional<net::Response> response_;
  std::uint64_t total_ = 0;
  std::any tag_;
  std::optional<base::Error> errHttpCode_;
  bool isFinished_ = false;
  FinishBlock finish_;
  ReceiveBlock receive_;
  SendBlock send_;
  // Counts every end of an exchange; a deferred step (the request waiting for the device
  // registration, the queued upload start) goes ahead only while it is unchanged.
  std::uint64_t exchange_ = 0;
  // A deferred step waits.
  bool waiting_ = false;
};
