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

// A customer's untreated sales leads move to the treated list (state 1) or the ignored list
// (state 2); a customer with none left untreated is no fault, so that a change the application
// sends again after a lost answer still succeeds.
QV_SANDBOX_HANDLER(salesLeadState) {
  sandbox::RecordSet* leads = request.scope.sets("salesleads");
  const auto mobile = request.params.find("mobile");
  const auto state = request.params.find("state");
  if (!leads || mobile == request.params.end() || state == request.params.end())
    return {0, "", nullptr};
  const int listed = state->second == "2" ? 3 : 1;
  for (auto& lead : leads->records)
    if (lead.value("mobile", "") == mobile->second && lead.value("_leadstate", 0) == 2)
      lead["_leadstate"] = listed;
  return {0, "操作成功", nullptr};
}
