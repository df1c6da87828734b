#pragma once
// Answers a route's table cannot play, written for one subsystem each in
// sim/server/handlers/<subsystem>.cpp and registered by name, which a route names
// ("handler": "followUpSummary"):
//
//   QV_SANDBOX_HANDLER(followUpSummary) {
//     const sandbox::RecordSet* leads = request.scope.sets("leads");
//     if (!leads) return sandbox::signInExpired();
//     return {0, "", sandbox::Json{{"count", leads->records.size()}}};
//   }
//
// A handler runs on the server's thread with the server's state locked; the record sets it
// reaches and changes are those of the server's run.

#include <functional>
#include <string>

#include "sim/server/QueryEngine.h"

namespace sandbox {

struct HandlerRequest {
  const Params& params;
  const ChangeScope& scope;
  TimePoint now;
};

using Handler = std::function<Outcome(const HandlerRequest& request)>;

// Registers a handler under its name; a name registered twice is a fault of the build and throws
// std::logic_error.
bool registerHandler(const std::string& name, Handler handler);
// The handler registered under the name, or null.
const Handler* registeredHandler(const std::string& name);

}  // namespace sandbox

#define QV_SANDBOX_HANDLER(name)                                                            \
  static ::sandbox::Outcome name##SandboxHandler(const ::sandbox::HandlerRequest& request); \
  [[maybe_unused]] static const bool name##SandboxHandlerRegistered =                       \
      ::sandbox::registerHandler(#name, name##SandboxHandler);                              \
  static ::sandbox::Outcome name##SandboxHandler(                                           \
      [[maybe_unused]] const ::sandbox::HandlerRequest& request)
