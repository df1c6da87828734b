/*
 * Sends a request and turns its answer into model instances. send() wraps the caller's two
 * completions in its own, configures the request and starts it. A decoded answer passes through
 * the envelope, the sign-in check and mapResult() before the caller's success runs; an error is
 * first translated by RequestFailure. The outside-site domain is one process-wide string read at
 * each send, so changing it affects only later requests.
 */
#include "app/core/network/TQBaseModel.h"

#include "app/core/network/RequestFailure.h"
#include "app/core/network/SignInExpiry.h"
#include "platform/net/url.h"

QV_DEFINE_MODEL(TQBaseModel)

namespace {

// Empty: no host is exempt from verification unless a test names one.
std::string& configuredOutsideSiteDomain() {
  static std::string domain;
  return domain;
}

// Where the outside site is the host (or a host under it), not merely a text in the address.
bool isOutsideSite(const std::string& url) {
  // An address that cannot be parsed counts as not outside, so its request keeps full
  // verification.
  auto parts = net::parseUrl(url);
  const std::string& domain = configuredOutsideSiteDomain();
  return parts && !domain.empty() && net::hostMatchesDomain(parts->host, domain);
}

// Relaxes both the certificate and the host name check, for this one request only.
void allowInvalidCertificates(KZHttpRequest& request) {
  request.setAllowInvalidCertificates(true);
  request.setValidatesDomainName(false);
}

// Chooses the result's form by the JSON type of "result": object, array, text or number. For
// anything else, such as null or a boolean, the whole answer is passed on.
TQRequestResult mapResult(const base::ModelInfo& receivingClass, const TQResponseModel& envelope,
                          const KZResponseObject& answer) {
  const base::Json& result = envelope.result;
  if (result.is_object()) {
    auto model = receivingClass.create();
    model->mapJson(result);
    return TQRequestResult(std::move(model));
  }
  if (result.is_array()) {
    std::vector<std::shared_ptr<base::Model>> models;
    models.reserve(result.size());
    for (const auto& element : result) {
      // Elements that are not objects are skipped, so [{}, 3, {}] gives two models and positions
      // may shift against the array.
      if (!element.is_object()) continue;
      auto model = receivingClass.create();
      model->mapJson(element);
      models.push_back(std::move(model));
    }
    return TQRequestResult(std::move(models));
  }
  if (result.is_string() || result.is_number()) return TQRequestResult(result);
  return std::visit([](const auto& whole) { return TQRequestResult(whole); }, answer);
}

}  // namespace

const TQBaseModel::ContentTypes& TQBaseModel::defaultContentTypes() {
  static const ContentTypes types{"text/json", "text/html", "application/json", "text/javascript",
                                  "text/plain"};
  return types;
}

const std::string& TQBaseModel::outsideSiteDomain() { return configuredOutsideSiteDomain(); }

void TQBaseModel::setOutsideSiteDomain(std::string domain) {
  configuredOutsideSiteDomain() = std::move(domain);
}

TQBaseModel::Request TQBaseModel::send(const base::ModelInfo& receivingClass, std::string url,
                                       base::Json params, long method, unsigned long encoding,
                                       long responseSerializer, ContentTypes contentTypes,
                                       Headers additionalHeader, Success success, Failure failure) {
  // The receiving class is captured by reference and used when the answer arrives, so its
  // ModelInfo must outlive the request.
  auto onSuccess = [&receivingClass, success = std::move(success)](const Request& request,
                                                                   const KZResponseObject& answer) {
    const base::Json* json = std::get_if<base::Json>(&answer);
    // An answer of raw or image bytes holds no JSON, so the envelope is then built from an absent
    // value.
    TQResponseModel envelope = TQResponseModel::initWithAnswer(json ? *json : base::absent());
    // Queued before the caller's completion, so it is posted once that has returned.
    SignInExpiry::noteReturnCode(envelope.returncode);
    TQRequestResult result = mapResult(receivingClass, envelope, answer);
    if (success) success(request, envelope, result);
  };
  auto onFailure = [failure = std::move(failure)](const Request& request,
                                                  const base::Error& error) {
    if (failure) failure(request, RequestFailure::forClassBasedPath(error));
  };

  auto request = KZHttpRequest::requestWhitUrl(std::move(url), std::move(params), method,
                                               std::move(onSuccess), std::move(onFailure));
  request->setStringEncoding(encoding);
  request->setResponseSerializer(responseSerializer);
  // The caller's own types win. For other decoders, such as the image one, the request's types are
  // left untouched.
  if (!contentTypes.empty()) {
    request->setAcceptableContentTypes(std::move(contentTypes));
  } else if (responseSerializer == KZHttpRequest::kSerializerRaw ||
             responseSerializer == KZHttpRequest::kSerializerJson) {
    request->setAcceptableContentTypes(defaultContentTypes());
  }
  if (!additionalHeader.empty()) {
    // Merges into the headers the request already has; setting the additional ones alone would
    // lose those.
    Headers headers = request->headers();
    for (auto& [name, value] : additionalHeader) headers[name] = std::move(value);
    request->setHeaders(std::move(headers));
  }
  // Asks the request for its address because `url` was moved from above.
  if (isOutsideSite(request->url())) allowInvalidCertificates(*request);
  // Started last, so every setting above is in place before the exchange begins.
  request->start();
  return request;
}
