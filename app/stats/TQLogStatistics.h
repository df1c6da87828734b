#pragma once
// The catalogue of the application's statistics events. A screen records an event with one call,
// passing its class name as the page, and never spells an event id or an attribute key itself.
// Each event goes to the in-house log agent, to the analytics package, or to both.

#include <string>

#include "platform/base/json_fwd.h"

class TQLogStatistics {
 public:
  TQLogStatistics() = delete;

  // ---- Statistics messages of web pages ----
  // `message` may carry "anstat" (for the analytics package) and "usedcar" (for the log agent),
  // each with "id" and "params"; "usedcar" also "type". A part that cannot be read is dropped on
  // its own; the other still goes.
  static void statisticsEvent(const std::string& page, const base::Json& message);
};
