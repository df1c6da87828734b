#pragma once
// One HTTP exchange of the class-based path: address, verb, headers, parameters, an optional file
// part, text encoding, how the answer is decoded, time-out and certificate rule, with progress and
// completion callbacks. start() runs it on the shared KZNetworkManager queue; every callback is
// delivered on the main loop.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>

#include "platform/base/error.h"
#include "platform/base/object.h"
#include "platform/base/operation_queue.h"
#include "platform/base/value.h"

class KZHttpRequestFileData;
class KZHttpRequestOperation;

// What the answer decoder made of an answer: JSON and property lists as a value (absent for an
// empty JSON answer), raw bytes, XML and images as the bytes received.
using KZResponseObject = std::variant<base::Json, base::Bytes>;

// Failures of building a request and of the answer decoder, beside the network layer's and the
// JSON reader's own.
inline constexpr const char* kKZHttpRequestErrorDomain = "KZHttpRequestErrorDomain";
inline constexpr long kKZErrorParametersNotEncodable = -1;
inline constexpr long kKZErrorUnacceptableStatusCode = -1011;
inline constexpr long kKZErrorUnacceptableContentType = -1016;

class KZHttpRequest : public base::Object {
  QV_CLASS(KZHttpRequest, base::Object)

 public:
  enum Method : long { kMethodGet = 0, kMethodPost = 1 };
  enum StringEncoding : unsigned long { kEncodingUtf8 = 0, kEncodingGb18030 = 1 };
  enum ResponseSerializer : long {
    kSerializerRaw = 0,
    kSerializerJson = 1,
    kSerializerXmlParser = 2,
    kSerializerPropertyList = 3,
    kSerializerImage = 4,
  };
  static constexpr double kDefaultTimeout = 30;

  using Headers = std::map<std::string, std::string>;
  using Ptr = std::shared_ptr<KZHttpRequest>;
  using Success = std::function<void(const Ptr& request, const KZResponseObject& answer)>;
  using Failure = std::function<void(const Ptr& request, const base::Error& error)>;
  // Bytes in this step, bytes so far, bytes expected (-1 when unknown).
  using Progress = std::function<void(const Ptr& request, std::int64_t bytes,
                                      std::int64_t totalBytes, std::int64_t totalBytesExpected)>;

  // requestWhitUrl:params:method:success:failure: — a request without headers.
  static Ptr requestWhitUrl(std::string url, base::Json params, long method, Success success,
                            Failure failure);
  // initWhitUrl:headers:params:method:success:failure:
  static Ptr initWhitUrl(std::string url, Headers headers, base::Json params, long method,
                         Success success, Failure failure);

  void setUploadProgressBlock(Progress block) { upload_ = std::move(block); }
  void setDownloadProgressBlock(Progress block) { download_ = std::move(block); }
  void setCompletionBlockWithSuccess(Success success, Failure failure);

  // Records the start time and builds, keeps and answers a new operation; null when the request
  // cannot be built (its failure is then queued on the main loop).
  std::shared_ptr<base::Operation> requestOperation();
  // Cancels a running operation of this request first, then queues a new one on the shared queue.
  void start();
  // Cancels the kept operation and lets go of it; its failure reports the cancellation.
  void cancel();
  // The bytes the kept operation has received so far.
  base::Bytes responseData() const;

  const std::string& url() const { return url_; }
  void setUrl(std::string url) { url_ = std::move(url); }
  // Header fields set on the request, each replacing a same-named one.
  const Headers& headers() const { return headers_; }
  void setHeaders(Headers headers) { headers_ = std::move(headers); }
  // The query of a GET, the form body of a POST.
  const base::Json& params() const { return params_; }
  void setParams(base::Json params) { params_ = std::move(params); }
  long method() const { return method_; }
  void setMethod(long method) { method_ = method; }
  // 1 GB18030, anything else UTF-8: for the parameters and for text answers without a charset.
  unsigned long stringEncoding() const { return stringEncoding_; }
  void setStringEncoding(unsigned long encoding) { stringEncoding_ = encoding; }
  long responseSerializer() const { return responseSerializer_; }
  void setResponseSerializer(long serializer) { responseSerializer_ = serializer; }
  // MIME types the answer may have; absent leaves the decoder's own set.
  const std::optional<std::set<std::string>>& acceptableContentTypes() const {
    return acceptableContentTypes_;
  }
  void setAcceptableContentTypes(std::optional<std::set<std::string>> types) {
    acceptableContentTypes_ = std::move(types);
  }
  const std::shared_ptr<KZHttpRequestFileData>& fileData() const { return fileData_; }
  void setFileData(std::shared_ptr<KZHttpRequestFileData> fileData) {
    fileData_ = std::move(fileData);
  }
  // Seconds without progress after which the exchange fails.
  double timeout() const { return timeout_; }
  void setTimeout(double seconds) { timeout_ = seconds; }
  base::Operation::QueuePriority queuePriority() const { return queuePriority_; }
  void setQueuePriority(base::Operation::QueuePriority priority) { queuePriority_ = priority; }
  // Seconds from building the operation to its completion; set before the completion runs.
  double requestTime() const { return requestTime_; }

  // Certificates are verified in full (chain and host name) unless a request allows invalid ones;
  // then only its own host goes unverified, and a redirect to another host is verified again.
  bool allowInvalidCertificates() const { return allowInvalidCertificates_; }
  void setAllowInvalidCertificates(bool allow) { allowInvalidCertificates_ = allow; }
  bool validatesDomainName() const { return validatesDomainName_; }
  void setValidatesDomainName(bool validates) { validatesDomainName_ = validates; }

  KZHttpRequest(std::string url, Headers headers, base::Json params, long method, Success success,
                Failure failure);

 private:
  friend class KZHttpRequestOperation;
  // Called by `operation` when its exchange has ended, before the completion runs.
  void operationEnded(const KZHttpRequestOperation& operation);

  std::string url_;
  Headers headers_;
  base::Json params_;
  long method_ = kMethodGet;
  unsigned long stringEncoding_ = kEncodingUtf8;
  long responseSerializer_ = kSerializerRaw;
  std::optional<std::set<std::string>> acceptableContentTypes_;
  std::shared_ptr<KZHttpRequestFileData> fileData_;
  double timeout_ = kDefaultTimeout;
  base::Operation::QueuePriority queuePriority_ = base::Operation::QueuePriority::Normal;
  double requestTime_ = 0;
  bool allowInvalidCertificates_ = false;
  bool validatesDomainName_ = true;
  Progress upload_;
  Progress download_;
  Success success_;
  Failure failure_;
  double startTime_ = 0;
  std::shared_ptr<KZHttpRequestOperation> operation_;
};
