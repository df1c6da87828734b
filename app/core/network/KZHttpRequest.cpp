#include "app/core/network/KZHttpRequest.h"

#include <cstdio>
#include <random>
#include <span>

#include "app/core/network/KZHttpRequestFileData.h"
#include "app/core/network/KZNetworkManager.h"
#include "platform/base/property_list.h"
#include "platform/base/run_loop.h"
#include "platform/base/text_encoding.h"
#include "platform/net/body.h"
#include "platform/net/connection.h"
#include "platform/net/errors.h"
#include "platform/net/url.h"

namespace {

using ContentTypes = std::set<std::string>;

// The MIME types each answer decoder accepts unless the request names its own; the raw decoder
// accepts any.
std::optional<ContentTypes> decoderContentTypes(long serializer) {
  switch (serializer) {
    case KZHttpRequest::kSerializerJson:
      return ContentTypes{"application/json", "text/json", "text/javascript"};
    case KZHttpRequest::kSerializerXmlParser:
      return ContentTypes{"application/xml", "text/xml"};
    case KZHttpRequest::kSerializerPropertyList:
      return ContentTypes{"application/x-plist"};
    case KZHttpRequest::kSerializerImage:
      return ContentTypes{"image/tiff",      "image/jpeg",        "image/gif", "image/png",
                          "image/ico",       "image/x-icon",      "image/bmp", "image/x-bmp",
                          "image/x-xbitmap", "image/x-win-bitmap"};
    default:
      return std::nullopt;
  }
}

base::TextEncoding textEncodingOf(unsigned long stringEncoding) {
  return stringEncoding == KZHttpRequest::kEncodingGb18030 ? base::TextEncoding::gb18030
                                                           : base::TextEncoding::utf8;
}

const char* charsetName(base::TextEncoding encoding) {
  return encoding == base::TextEncoding::gb18030 ? "gb18030" : "utf-8";
}

// The encoding a text answer is written in: its declared charset, else the request's own.
base::TextEncoding answerEncoding(const net::Response& response, base::TextEncoding fallback) {
  std::string charset = response.textEncodingName();
  if (charset == "gb18030" || charset == "gbk" || charset == "gb2312")
    return base::TextEncoding::gb18030;
  if (charset.empty()) return fallback;
  return base::TextEncoding::utf8;
}

std::string multipartBoundary() {
  std::random_device random;
  char boundary[40];
  std::snprintf(boundary, sizeof boundary, "Boundary+%08X%08X", random(), random());
  return boundary;
}

base::Error requestError(long code, const char* description) {
  return base::Error(kKZHttpRequestErrorDomain, code, description);
}

// The exchange as the plain request serializer builds it: GET parameters in the query, POST ones
// as a form body, or as form fields of a multipart body when there is a file part. Nothing, with
// `error` set, for an address that is none, a verb other than GET and POST, a file part on a GET
// or parameters the encoding cannot hold.
std::optional<net::Request> buildHttpRequest(const KZHttpRequest& source,
                                             base::TextEncoding encoding, base::Error* error) {
  const long method = source.method();
  if (!net::parseUrl(source.url()) ||
      (method != KZHttpRequest::kMethodGet && method != KZHttpRequest::kMethodPost) ||
      (source.fileData() && method == KZHttpRequest::kMethodGet)) {
    *error = net::makeError(net::kErrorBadUrl);
    return std::nullopt;
  }
  net::Parameters parameters;
  if (source.params().is_object()) {
    for (const auto& entry : source.params().items())
      parameters.emplace_back(entry.key(), base::stringValue(entry.value()));
  }

  net::Request request;
  request.url = source.url();
  request.method = method == KZHttpRequest::kMethodPost ? "POST" : "GET";
  if (const auto& file = source.fileData()) {
    net::MultipartForm form(multipartBoundary());
    for (auto& [name, value] : parameters) form.addField(name, value);
    form.addFile(file->name(), file->fileName(), file->mimeType(),
                 std::string(file->data().begin(), file->data().end()));
    request.headers.set("Content-Type", form.contentType());
    request.body = form.body();
  } else if (auto query = net::formEncode(parameters, encoding)) {
    if (method == KZHttpRequest::kMethodGet) {
      request.url = net::appendQuery(request.url, *query);
    } else {
      request.headers.set(
          "Content-Type",
          std::string("application/x-www-form-urlencoded; charset=") + charsetName(encoding));
      request.body = std::move(*query);
    }
  } else {
    *error = requestError(kKZErrorParametersNotEncodable,
                          "parameters cannot be written in the request's encoding");
    return std::nullopt;
  }
  request.timeoutInterval = source.timeout();
  // Only this request's own host may present an invalid certificate; a redirect elsewhere is
  // verified.
  if (source.allowInvalidCertificates()) {
    request.certificateExceptionDomains = {net::parseUrl(source.url())->host};
  }
  for (const auto& [name, value] : source.headers()) request.headers.set(name, value);
  return request;
}

}  // namespace

// Runs one exchange of a KZHttpRequest on the shared queue. It holds its request until the
// request's completion has been delivered; the connection starts and reports on the main loop.
class KZHttpRequestOperation final : public base::Operation {
 public:
  struct Decoder {
    long serializer = KZHttpRequest::kSerializerRaw;
    std::optional<ContentTypes> acceptableContentTypes;
    base::TextEncoding textEncoding = base::TextEncoding::utf8;
  };

  KZHttpRequestOperation(std::shared_ptr<KZHttpRequest> request, net::Request httpRequest,
                         Decoder decoder)
      : request_(std::move(request)),
        httpRequest_(std::move(httpRequest)),
        decoder_(std::move(decoder)) {}

  // On the main thread. The cancellation reaches the request's failure at once, also for an
  // operation still waiting in the queue.
  void cancel() override {
    base::Operation::cancel();
    if (connection_) {
      connection_->cancel();
      connection_.reset();
    }
    base::RunLoop::main().post(
        [self = shared()] { self->deliverFailure(net::makeError(net::kErrorCancelled)); });
    // A waiting operation is finished by the queue when its turn comes (it skips its work).
    if (isExecuting()) finish();
  }

  const std::string& receivedData() const { return data_; }

 protected:
  bool isAsynchronous() const override { return true; }

  // On a worker thread: the connection is started and reports on the main loop.
  void main() override {
    base::RunLoop::main().post([self = shared()] { self->startConnection(); });
  }

 private:
  std::shared_ptr<KZHttpRequestOperation> shared() {
    return std::static_pointer_cast<KZHttpRequestOperation>(shared_from_this());
  }

  void startConnection() {
    if (isCancelled()) return;
    std::weak_ptr<KZHttpRequestOperation> weak = shared();
    net::ConnectionHandlers handlers;
    handlers.response = [weak](const net::Response& response) {
      if (auto self = weak.lock()) self->response_ = response;
    };
    handlers.data = [weak](std::string_view chunk) {
      if (auto self = weak.lock()) self->received(chunk);
    };
    handlers.uploadProgress = [weak](std::int64_t written, std::int64_t total,
                                     std::int64_t expected) {
      auto self = weak.lock();
      if (!self || !self->request_ || !self->request_->upload_) return;
      self->request_->upload_(self->request_, written, total, expected);
    };
    handlers.finish = [weak] {
      if (auto self = weak.lock()) self->completed();
    };
    handlers.failure = [weak](const base::Error& error) {
      if (auto self = weak.lock()) {
        self->connection_.reset();
        self->finish();
        self->deliverFailure(error);
      }
    };
    connection_ = net::Connection::start(httpRequest_, std::move(handlers));
  }

  void received(std::string_view chunk) {
    data_.append(chunk);
    if (!request_ || !request_->download_) return;
    std::int64_t expected = response_ ? response_->expectedContentLength : -1;
    request_->download_(request_, static_cast<std::int64_t>(chunk.size()),
                        static_cast<std::int64_t>(data_.size()), expected);
  }

  void completed() {
    connection_.reset();
    finish();
    base::Error error;
    std::optional<KZResponseObject> answer = decode(&error);
    if (answer)
      deliverSuccess(*answer);
    else
      deliverFailure(error);
  }

  // The answer decoder: status, then content type, then the decoding its kind asks for.
  std::optional<KZResponseObject> decode(base::Error* error) const {
    const net::Response response = response_.value_or(net::Response{});
    if (response.statusCode < 200 || response.statusCode > 299) {
      *error = requestError(kKZErrorUnacceptableStatusCode, "unacceptable status code");
      return std::nullopt;
    }
    const auto& acceptable = decoder_.acceptableContentTypes;
    if (acceptable && !data_.empty() && !acceptable->contains(response.mimeType())) {
      *error = requestError(kKZErrorUnacceptableContentType, "unacceptable content type");
      return std::nullopt;
    }
    std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(data_.data()),
                                        data_.size());
    switch (decoder_.serializer) {
      case KZHttpRequest::kSerializerJson:
        return decodeJson(response, error);
      case KZHttpRequest::kSerializerPropertyList: {
        auto list = base::readPropertyList(bytes, error);
        if (!list) return std::nullopt;
        return KZResponseObject(std::move(*list));
      }
      default:  // raw bytes, and XML and images for the caller's own parser
        return KZResponseObject(base::Bytes(bytes.begin(), bytes.end()));
    }
  }

  // An empty (or single-space) answer and text that cannot be read in its encoding decode to
  // nothing without error; anything else must be a JSON object or array.
  std::optional<KZResponseObject> decodeJson(const net::Response& response,
                                             base::Error* error) const {
    auto text = base::decodeText(data_, answerEncoding(response, decoder_.textEncoding));
    if (!text || text->empty() || *text == " ") return KZResponseObject(base::absent());
    auto value = base::parseJson(*text, error);
    if (!value) return std::nullopt;
    if (!value->is_object() && !value->is_array()) {
      *error = base::Error(base::kJsonErrorDomain, base::kJsonErrorCode,
                           "JSON text did not start with array or object");
      return std::nullopt;
    }
    return KZResponseObject(std::move(*value));
  }

  void deliverSuccess(const KZResponseObject& answer) {
    auto request = std::exchange(request_, nullptr);
    if (!request) return;
    request->requestTime_ = base::now() - request->startTime_;
    if (request->success_) request->success_(request, answer);
    request->operationEnded(*this);
  }

  void deliverFailure(const base::Error& error) {
    auto request = std::exchange(request_, nullptr);
    if (!request) return;
    request->requestTime_ = base::now() - request->startTime_;
    if (request->failure_) request->failure_(request, error);
    request->operationEnded(*this);
  }

  std::shared_ptr<KZHttpRequest> request_;  // null once its completion has been delivered
  net::Request httpRequest_;
  Decoder decoder_;
  std::shared_ptr<net::Connection> connection_;
  std::optional<net::Response> response_;
  std::string data_;
};

KZHttpRequest::KZHttpRequest(std::string url, Headers headers, base::Json params, long method,
                             Success success, Failure failure)
    : url_(std::move(url)),
      headers_(std::move(headers)),
      params_(std::move(params)),
      method_(method),
      success_(std::move(success)),
      failure_(std::move(failure)) {}

KZHttpRequest::Ptr KZHttpRequest::requestWhitUrl(std::string url, base::Json params, long method,
                                                 Success success, Failure failure) {
  return initWhitUrl(std::move(url), {}, std::move(params), method, std::move(success),
                     std::move(failure));
}

KZHttpRequest::Ptr KZHttpRequest::initWhitUrl(std::string url, Headers headers, base::Json params,
                                              long method, Success success, Failure failure) {
  return std::make_shared<KZHttpRequest>(std::move(url), std::move(headers), std::move(params),
                                         method, std::move(success), std::move(failure));
}

void KZHttpRequest::setCompletionBlockWithSuccess(Success success, Failure failure) {
  success_ = std::move(success);
  failure_ = std::move(failure);
}

std::shared_ptr<base::Operation> KZHttpRequest::requestOperation() {
  startTime_ = base::now();
  const base::TextEncoding encoding = textEncodingOf(stringEncoding_);
  base::Error error;
  auto request = buildHttpRequest(*this, encoding, &error);
  if (!request) {
    operation_.reset();
    if (failure_) {
      base::RunLoop::main().post([self = self(), error] {
        if (self->failure_) self->failure_(self, error);
      });
    }
    return nullptr;
  }

  KZHttpRequestOperation::Decoder decoder{responseSerializer_, acceptableContentTypes_, encoding};
  if (!decoder.acceptableContentTypes)
    decoder.acceptableContentTypes = decoderContentTypes(responseSerializer_);
  operation_ =
      std::make_shared<KZHttpRequestOperation>(self(), std::move(*request), std::move(decoder));
  operation_->setQueuePriority(queuePriority_);
  return operation_;
}

void KZHttpRequest::start() {
  if (operation_) cancel();
  KZNetworkManager::sharedManager().addHttpRequest(self());
}

void KZHttpRequest::cancel() {
  if (auto operation = std::exchange(operation_, nullptr)) operation->cancel();
}

base::Bytes KZHttpRequest::responseData() const {
  if (!operation_) return {};
  const std::string& data = operation_->receivedData();
  return base::Bytes(data.begin(), data.end());
}

void KZHttpRequest::operationEnded(const KZHttpRequestOperation& operation) {
  if (operation_.get() == &operation) operation_.reset();
}
