/*
 * Turns one statistics event into the address and query of a GET and sends it without waiting for
 * a reply. The three printLogName overloads narrow down to the last, which builds the path from
 * the endpoint, channel and name and leaves the sending to requestWithURL. The endpoint override
 * is one value for the whole process, read and written under its own mutex, so a change applies
 * from the next event on.
 */
#include "app/stats/TQLogPrinter.h"

#include <cstdlib>
#include <mutex>

#include "platform/base/text.h"
#include "platform/base/value.h"
#include "platform/net/connection.h"

namespace {

// The printer of a development machine.
constexpr const char* kDefaultEndpoint = "127.0.0.1:8766";
constexpr const char* kEndpointEnvironmentVariable = "QV_LOG_PRINTER";

struct PrinterConfiguration {
  std::mutex mutex;
  std::optional<std::string> endpoint;
};

PrinterConfiguration& printerConfiguration() {
  static PrinterConfiguration shared;
  return shared;
}

}  // namespace

TQLogPrinter& TQLogPrinter::sharedPrinter() {
  static TQLogPrinter shared;
  return shared;
}

std::string TQLogPrinter::endpoint() {
  auto& config = printerConfiguration();
  std::lock_guard lock(config.mutex);
  // An override wins over the environment as soon as it is set, even to an empty text; an empty
  // environment variable counts as unset.
  if (config.endpoint) return *config.endpoint;
  const char* fromEnvironment = std::getenv(kEndpointEnvironmentVariable);
  return fromEnvironment && *fromEnvironment ? fromEnvironment : kDefaultEndpoint;
}

void TQLogPrinter::setEndpoint(std::string endpoint) {
  auto& config = printerConfiguration();
  std::lock_guard lock(config.mutex);
  config.endpoint = std::move(endpoint);
}

std::string TQLogPrinter::channelOfLogType(std::uint64_t logType) {
  switch (logType) {
    case kLogTypeUsedcar:
      return "usedcar";
    case kLogTypeAnstat:
      return "anstat";
    case kLogTypeTovn:
      return "tovn";
    default:
      return {};
  }
}

void TQLogPrinter::printLogName(const std::string& name, const std::string& singleParam,
                                std::uint64_t logType) {
  // Null rather than an empty text entry, so that the query gets no parameter text at all.
  base::Json params = nullptr;
  if (!singleParam.empty()) params = base::Json{{"单一参数", singleParam}};
  printLogName(name, params, logType);
}

void TQLogPrinter::printLogName(const std::string& name, const base::Json& params,
                                std::uint64_t logType) {
  printLogName(name, params, logType, -1, std::nullopt);
}

void TQLogPrinter::printLogName(const std::string& name, const base::Json& params,
                                std::uint64_t logType, std::int64_t kzEventType,
                                const std::optional<std::string>& kzPage) {
  const std::string url = "http://" + endpoint() + "/" +
                          base::percentEncode(channelOfLogType(logType)) + "/" +
                          base::percentEncode(name);
  net::Parameters query;
  // Null, an empty dictionary and JSON of another kind all go without the parameter text.
  if (params.is_object() && !params.empty()) {
    if (auto text = jsonStringFromObject(params)) query.emplace_back("提交参数", *text);
  }
  if (logType == kLogTypeUsedcar) {
    query.emplace_back("KZEventType", std::to_string(kzEventType));
    if (kzPage) query.emplace_back("PageName", *kzPage);
  }
  requestWithURL(url, query);
}

void TQLogPrinter::requestWithURL(const std::string& url, const net::Parameters& params) {
  net::Request request;
  // Parameters that cannot be form-encoded are replaced by an empty query; the request still goes
  // out.
  request.url = net::appendQuery(url, net::formEncode(params).value_or(""));
  // The echo needs no answer; the connection keeps itself alive until it ends.
  net::Connection::start(std::move(request), {});
}

std::optional<std::string> TQLogPrinter::jsonStringFromObject(const base::Json& object) {
  if (!object.is_object() && !object.is_array()) return std::nullopt;
  return base::dumpJson(object, base::JsonStyle::Pretty);
}
