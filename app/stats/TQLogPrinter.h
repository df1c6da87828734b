#pragma once
// A development aid: echoes a statistics event to a log-printer endpoint as a plain HTTP GET, so
// that a developer watching it sees each event's name, channel and parameters. Nothing in the
// application calls it; the catalogue and the agents do not echo their events. Replies and
// failures are ignored: an unreachable printer only loses the echo.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/base/json_fwd.h"
#include "platform/base/object.h"
#include "platform/net/body.h"

class TQLogPrinter : public base::Object {
  QV_CLASS(TQLogPrinter, base::Object)

 public:
  // Log types: the channel, the first path segment of the echo.
  static constexpr std::uint64_t kLogTypeUsedcar = 0;  // "usedcar": the log agent's events
  static constexpr std::uint64_t kLogTypeAnstat = 1;   // "anstat": the analytics package's events
  static constexpr std::uint64_t kLogTypeTovn = 2;     // "tovn"

  static TQLogPrinter& sharedPrinter();

  // The printer's "host[:port]": $QV_LOG_PRINTER, else a local debug default.
  static std::string endpoint();
  static void setEndpoint(std::string endpoint);

  // With a non-empty text, the parameters are the one entry "单一参数"; else there are none.
  void printLogName(const std::string& name, const std::string& singleParam, std::uint64_t logType);
  // As below with event type -1 and no page. `params`: a dictionary, or null for none.
  void printLogName(const std::string& name, const base::Json& params, std::uint64_t logType);
  // GET http://<endpoint>/<channel>/<name> with "提交参数" (the parameters as pretty JSON, when
  // there are any), and for the log agent's channel "KZEventType" and "PageName" (when a page is
  // given).
  void printLogName(const std::string& name, const base::Json& params, std::uint64_t logType,
                    std::int64_t kzEventType, const std::optional<std::string>& kzPage);
  // Sends a GET of `url` with `params` as its query; the answer is ignored.
  void requestWithURL(const std::string& url, const net::Parameters& params);
  // Pretty-printed JSON text of an object or array; absent for anything else.
  static std::optional<std::string> jsonStringFromObject(const base::Json& object);

  // The channel of a log type; empty for an unknown one.
  static std::string channelOfLogType(std::uint64_t logType);
};
