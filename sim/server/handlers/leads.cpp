// The count of the new leads on the main tab bar: the signed-in dealer's chances of the server's
// today. The application asks for it at start, before anybody signs in; a visitor gets none
// rather than a refusal, which would sign out a user who is not there.

#include "sim/server/SandboxHandlers.h"

namespace {

const sandbox::QueryRule& todaysChances() {
  static const sandbox::QueryRule rule(sandbox::Json::parse(R"({
    "records": "chances",
    "answer": {"shape": "counts", "counts": {
      "cluecount": {"window": {"field": "createtime", "days": 1}}}}})"));
  return rule;
}

}  // namespace

QV_SANDBOX_HANDLER(clueCount) {
  const sandbox::RecordSet* chances = request.scope.sets("chances");
  if (!chances) return {0, "", sandbox::Json{{"cluecount", 0}}};
  return {0, "", todaysChances().answer(chances->records, request.params, request.now).result};
}
