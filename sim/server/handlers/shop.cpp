// The shop's answers a table cannot play: the shop tab's counters, the base information
// form's save and the staff members.

#include <algorithm>
#include <optional>

#include "sim/server/SandboxHandlers.h"

using sandbox::textOf;

namespace {

// The recommendations of a kind ("localrec", "remoterec") the dealer has left: those its
// packages bought ("localrecbought") less those it used ("localrecused"), as the wallet's
// consumption page lists them.
long recommendationsLeft(const sandbox::Json& user, const std::string& kind) {
  return std::max(0L, user.value(kind + "bought", 0L) - user.value(kind + "used", 0L));
}

}  // namespace

// The shop tab's counters: the dealer's points and recommendations left, from its user record,
// and its unread system notices.
QV_SANDBOX_HANDLER(shopNumberInfo) {
  const sandbox::Json* user = request.scope.user;
  if (!user) return sandbox::signInExpired();
  const std::string dealer = textOf(user->value("dealerid", sandbox::Json()));
  long unread = 0;
  if (const sandbox::RecordSet* notices = request.scope.sets("sysnotices")) {
    for (const auto& notice : notices->records) {
      if (textOf(notice.value("dealerid", sandbox::Json())) == dealer &&
          textOf(notice.value("isread", sandbox::Json())) == "0")
        ++unread;
    }
  }
  return {0, "",
          sandbox::Json{{"availableintegral", user->value("availableintegral", 0)},
                        {"localreccount", recommendationsLeft(*user, "localrec")},
                        {"remotereccount", recommendationsLeft(*user, "remoterec")},
                        {"unreadnoticecount", unread}}};
}

QV_SANDBOX_HANDLER(shopLocalRecommendationsLeft) {
  if (!request.scope.user) return sandbox::signInExpired();
  return {0, "", recommendationsLeft(*request.scope.user, "localrec")};
}

namespace {

const sandbox::ChangeRule& takeDown() {
  static const sandbox::ChangeRule rule(sandbox::Json::parse(
      R"({"records": "owncars", "from": [1], "set": {"state": 5, "soldout": 1}})"));
  return rule;
}

}  // namespace

// A car's status: "type" 10 takes a car on sale down; 20 recommends it locally, which uses one of
// the shop's local recommendations, refused as the platform refuses it when none is left, when
// the car is not one of the dealer's on sale or when it is recommended already.
QV_SANDBOX_HANDLER(shopCarStatus) {
  sandbox::Json* user = request.scope.user;
  sandbox::RecordSet* cars = request.scope.sets("owncars");
  if (!user || !cars) return sandbox::signInExpired();
  const auto type = request.params.find("type");
  const std::string kind = type == request.params.end() ? "" : type->second;
  if (kind == "10") return takeDown().apply(request.scope, request.params, request.now);
  if (kind != "20") return {2049010, "操作失败请稍后再试", sandbox::Json()};
  if (recommendationsLeft(*user, "localrec") < 1)
    return {2049044, "无推荐权限或无剩余推荐次数", sandbox::Json()};
  const auto carid = request.params.find("carid");
  const auto car = std::ranges::find_if(cars->records, [&](const sandbox::Json& record) {
    return carid != request.params.end() &&
           textOf(record.value("carid", sandbox::Json())) == carid->second;
  });
  if (car == cars->records.end() || car->value("state", 0) != 1)
    return {2049045, "没有此车源操作权限", sandbox::Json()};
  if (car->value("isrecommend", "0") == "10") return {2049061, "您已推荐此车", sandbox::Json()};
  (*car)["isrecommend"] = "10";
  (*user)["localrecused"] = user->value("localrecused", 0L) + 1;
  return {0, "", sandbox::Json()};
}

// The base information form's save: the texts it sent go into the signed-in account's record as
// they stand, and the market it picked by id is named after the city's market list.
QV_SANDBOX_HANDLER(shopUpdateDealerInfo) {
  sandbox::Json* user = request.scope.user;
  if (!user) return sandbox::signInExpired();
  for (const char* field :
       {"linkman", "phone", "mobile", "address", "businesshours", "latitude", "longtitude"}) {
    if (auto sent = request.params.find(field); sent != request.params.end())
      (*user)[field] = sent->second;
  }
  const auto marketid = request.params.find("marketid");
  const sandbox::RecordSet* markets = request.scope.sets("carmarkets");
  if (marketid != request.params.end() && markets) {
    for (const auto& market : markets->records) {
      if (textOf(market.value("marketid", sandbox::Json())) == marketid->second)
        (*user)["market"] = market.value("marketname", "");
    }
  }
  return {0, "", sandbox::Json()};
}

// The credentials sent for review: the licence's (or identity card's) data is kept in the
// signed-in account's record under the names the record gives it; the review itself never ends.
QV_SANDBOX_HANDLER(shopDealerIdentify) {
  sandbox::Json* user = request.scope.user;
  if (!user) return sandbox::signInExpired();
  const std::pair<const char*, const char*> kept[] = {
      {"licenseimg", "licenseimg"},         {"licensecode", "licensenumber"},
      {"licensedate", "licensedate"},       {"legalrepresentative", "registername"},
      {"institutionimg", "institutionimg"}, {"userpapersimg", "licenseimg"},
      {"userpaperscode", "licensenumber"},  {"userpapername", "registername"},
      {"housingagreementimg", "housingagreementimg"}};
  for (const auto& [param, field] : kept) {
    if (auto sent = request.params.find(param); sent != request.params.end())
      (*user)[field] = sent->second;
  }
  return {0, "", sandbox::Json()};
}

// ---- Staff members: kept for the server's run in the set "members".

namespace {

sandbox::RecordSet* membersOf(const sandbox::HandlerRequest& request) {
  return request.scope.user ? request.scope.sets("members") : nullptr;
}

std::optional<std::string> param(const sandbox::HandlerRequest& request, const char* name) {
  auto found = request.params.find(name);
  if (found == request.params.end()) return std::nullopt;
  return found->second;
}

// "5,10" → [5, 10].
sandbox::Json rolesOf(const std::string& jobs) {
  sandbox::Json roles = sandbox::Json::array();
  size_t start = 0;
  while (start <= jobs.size()) {
    size_t end = jobs.find(',', start);
    if (end == std::string::npos) end = jobs.size();
    const std::string piece = jobs.substr(start, end - start);
    if (!piece.empty() && piece.find_first_not_of("0123456789") == std::string::npos)
      roles.push_back(std::stoll(piece));
    start = end + 1;
  }
  return roles;
}

// The form's keys into the record's fields.
void writeMember(const sandbox::HandlerRequest& request, sandbox::Json& member) {
  const std::pair<const char*, const char*> fields[] = {
      {"name", "name"},           {"mobile", "mmobile"},           {"ContactMobile", "contactmobile"},
      {"ContactTel", "contacttel"}, {"Contact400Tel", "contact400tel"},
      {"Contactstyle", "contactstyle"}, {"qq", "qq"},              {"weixin", "weixin"},
      {"Photourl", "photourl"}};
  for (const auto& [key, field] : fields) {
    if (auto value = param(request, key)) member[field] = *value;
  }
  if (auto name = param(request, "name")) member["mname"] = *name;
  if (auto jobs = param(request, "Jobs")) member["roleids"] = rolesOf(*jobs);
}

sandbox::Json* findMember(sandbox::RecordSet& members, const std::optional<std::string>& id) {
  if (!id) return nullptr;
  for (auto& member : members.records) {
    if (textOf(member.value("memberid", sandbox::Json())) == *id) return &member;
  }
  return nullptr;
}

bool mobileTaken(const sandbox::RecordSet& members, const std::string& mobile,
                 const sandbox::Json* except) {
  for (const auto& member : members.records) {
    if (&member != except && textOf(member.value("mmobile", sandbox::Json())) == mobile)
      return true;
  }
  return false;
}

constexpr int kRefused = 2049020;
constexpr const char* kMobileTaken = "该手机号已被其他员工使用";
constexpr const char* kNoMember = "该员工不存在";

}  // namespace

QV_SANDBOX_HANDLER(shopMemberList) {
  const sandbox::RecordSet* members = membersOf(request);
  if (!members) return sandbox::signInExpired();
  return {0, "", sandbox::Json(members->records)};
}

// A new member is not activated until it answers the text message.
QV_SANDBOX_HANDLER(shopAddMember) {
  sandbox::RecordSet* members = membersOf(request);
  if (!members) return sandbox::signInExpired();
  const std::string mobile = param(request, "mobile").value_or("");
  if (mobileTaken(*members, mobile, nullptr)) return {kRefused, kMobileTaken, sandbox::Json()};
  long long next = 0;
  for (const auto& member : members->records) {
    const auto& id = member.value("memberid", sandbox::Json());
    if (id.is_number_integer()) next = std::max(next, id.get<long long>());
  }
  sandbox::Json member = {{"memberid", next + 1}, {"isactivation", 0}, {"roleids", sandbox::Json::array()}};
  writeMember(request, member);
  members->records.push_back(std::move(member));
  return {0, "", sandbox::Json()};
}

QV_SANDBOX_HANDLER(shopUpdateMember) {
  sandbox::RecordSet* members = membersOf(request);
  if (!members) return sandbox::signInExpired();
  sandbox::Json* member = findMember(*members, param(request, "Memberid"));
  if (!member) return {kRefused, kNoMember, sandbox::Json()};
  if (auto mobile = param(request, "mobile"); mobile && mobileTaken(*members, *mobile, member))
    return {kRefused, kMobileTaken, sandbox::Json()};
  writeMember(request, *member);
  return {0, "", sandbox::Json()};
}

QV_SANDBOX_HANDLER(shopDeleteMember) {
  sandbox::RecordSet* members = membersOf(request);
  if (!members) return sandbox::signInExpired();
  sandbox::Json* member = findMember(*members, param(request, "memberid"));
  if (!member) return {kRefused, kNoMember, sandbox::Json()};
  members->records.erase(members->records.begin() + (member - members->records.data()));
  return {0, "", sandbox::Json()};
}

// The activation message goes out; the account stays as it is until it is answered.
QV_SANDBOX_HANDLER(shopActiveUserPwd) {
  sandbox::RecordSet* members = membersOf(request);
  if (!members) return sandbox::signInExpired();
  if (!findMember(*members, param(request, "memberid"))) return {kRefused, kNoMember, sandbox::Json()};
  return {0, "", sandbox::Json()};
}
