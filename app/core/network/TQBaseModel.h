#pragma once
// The class-based request path. A model class that answers a request is a record; a caller sends
// through a class operation naming that receiving class and gets, on success, the envelope and the
// answer's "result" mapped into instances of that class:
//
//   TQBaseModel::requestWithUrl<TQWalletModel>(url, TQAPIHelper::signNeedOptionParams(params),
//       KZHttpRequest::kMethodPost,
//       [](auto& request, const TQResponseModel& envelope, const TQRequestResult& result) {
//         if (envelope.returncode == 0) show(result.object<TQWalletModel>());
//       },
//       [](auto& request, const base::Error& error) { toast(error.domain); });
//
// Both completions run on the main loop. Success runs for every decoded answer, whatever its
// return code; the caller checks it.

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "app/core/network/KZHttpRequest.h"
#include "app/core/network/TQResponseModel.h"
#include "platform/base/model.h"

// The third argument of a success: what the answer's "result" became.
class TQRequestResult {
 public:
  using Value = std::variant<std::shared_ptr<base::Model>,               // "result" was an object
                             std::vector<std::shared_ptr<base::Model>>,  // "result" was an array
                             base::Json,    // a text or number "result", else the whole JSON answer
                             base::Bytes>;  // the whole answer of the raw and image decoders

  explicit TQRequestResult(Value value) : value_(std::move(value)) {}

  // The one instance of the receiving class; null when "result" was no object.
  template <base::Record R>
  std::shared_ptr<R> object() const {
    auto* model = std::get_if<std::shared_ptr<base::Model>>(&value_);
    return model ? std::dynamic_pointer_cast<R>(*model) : nullptr;
  }
  // One instance per object element of an array "result"; empty otherwise.
  template <base::Record R>
  std::vector<std::shared_ptr<R>> objects() const {
    std::vector<std::shared_ptr<R>> typed;
    if (auto* models = std::get_if<std::vector<std::shared_ptr<base::Model>>>(&value_)) {
      for (const auto& model : *models) {
        if (auto record = std::dynamic_pointer_cast<R>(model)) typed.push_back(std::move(record));
      }
    }
    return typed;
  }
  bool isArray() const {
    return std::holds_alternative<std::vector<std::shared_ptr<base::Model>>>(value_);
  }
  // A text or number "result", or the whole decoded JSON answer (absent for an empty one); null
  // when the result is of another kind.
  const base::Json* value() const { return std::get_if<base::Json>(&value_); }
  // The whole answer of the raw and image decoders; null otherwise.
  const base::Bytes* data() const { return std::get_if<base::Bytes>(&value_); }
  const Value& variant() const { return value_; }

 private:
  Value value_;
};

struct TQBaseModel : base::Model {
  QV_MODEL(TQBaseModel, base::Model)

  using Request = KZHttpRequest::Ptr;
  using Headers = KZHttpRequest::Headers;
  using ContentTypes = std::set<std::string>;
  using Success = std::function<void(const Request& request, const TQResponseModel& envelope,
                                     const TQRequestResult& result)>;
  using Failure = std::function<void(const Request& request, const base::Error& error)>;

  // Accepted for the raw and JSON decoders unless the caller names its own.
  static const ContentTypes& defaultContentTypes();

  // A domain whose hosts may present invalid certificates. Empty unless a test names one: every
  // request, an outside site's login with its password included, is verified in full.
  static const std::string& outsideSiteDomain();
  static void setOutsideSiteDomain(std::string domain);

  // The full operation; each returns the started request, which the caller may keep to cancel.
  // An empty `contentTypes` means the decoder's default.
  template <base::Record R = TQBaseModel>
  static Request requestWithUrl(std::string url, base::Json params, long method,
                                unsigned long encoding, long responseSerializer,
                                ContentTypes contentTypes, Headers additionalHeader,
                                Success success, Failure failure) {
    return send(base::modelInfoOf<R>(), std::move(url), std::move(params), method, encoding,
                responseSerializer, std::move(contentTypes), std::move(additionalHeader),
                std::move(success), std::move(failure));
  }
  // UTF-8 parameters, a JSON answer, default content types, no extra headers.
  template <base::Record R = TQBaseModel>
  static Request requestWithUrl(std::string url, base::Json params, long method, Success success,
                                Failure failure) {
    return requestWithUrl<R>(std::move(url), std::move(params), method,
                             KZHttpRequest::kEncodingUtf8, KZHttpRequest::kSerializerJson, {}, {},
                             std::move(success), std::move(failure));
  }
  template <base::Record R = TQBaseModel>
  static Request requestWithUrl(std::string url, base::Json params, long method,
                                Headers additionalHeader, Success success, Failure failure) {
    return requestWithUrl<R>(std::move(url), std::move(params), method,
                             KZHttpRequest::kEncodingUtf8, KZHttpRequest::kSerializerJson, {},
                             std::move(additionalHeader), std::move(success), std::move(failure));
  }
  template <base::Record R = TQBaseModel>
  static Request requestWithUrl(std::string url, base::Json params, long method,
                                long responseSerializer, Success success, Failure failure) {
    return requestWithUrl<R>(std::move(url), std::move(params), method,
                             KZHttpRequest::kEncodingUtf8, responseSerializer, {}, {},
                             std::move(success), std::move(failure));
  }
  // The image decoder with its own content types: the success receives the image's bytes.
  template <base::Record R = TQBaseModel>
  static Request requestImageWithUrl(std::string url, base::Json params, long method,
                                     Success success, Failure failure) {
    return requestWithUrl<R>(std::move(url), std::move(params), method,
                             KZHttpRequest::kEncodingUtf8, KZHttpRequest::kSerializerImage, {}, {},
                             std::move(success), std::move(failure));
  }

 private:
  static Request send(const base::ModelInfo& receivingClass, std::string url, base::Json params,
                      long method, unsigned long encoding, long responseSerializer,
                      ContentTypes contentTypes, Headers additionalHeader, Success success,
                      Failure failure);
};
