// The sync run's server side: recipes per site that point at the sandbox's fake outside sites, and
// the judgement of a site's reply by the marker table of the routes file.

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "sim/server/SandboxHandlers.h"

namespace {

std::string param(const sandbox::Params& params, const char* key) {
  const auto found = params.find(key);
  return found == params.end() ? std::string() : found->second;
}

// Standard Base64 with padding; what is no Base64 decodes to nothing.
std::string decodeBase64(const std::string& text) {
  static constexpr std::string_view kAlphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string bytes;
  unsigned buffer = 0;
  int bits = 0;
  for (char c : text) {
    if (c == '=') break;
    const auto value = kAlphabet.find(c);
    if (value == std::string_view::npos) return {};
    buffer = (buffer << 6) | static_cast<unsigned>(value);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      bytes.push_back(static_cast<char>((buffer >> bits) & 0xff));
    }
  }
  return bytes;
}

std::string text(const sandbox::Json& value) {
  return value.is_string() ? value.get<std::string>() : value.dump();
}

}  // namespace

// The recipes of the requested site ("websites"), from the set "syncrecipes".
QV_SANDBOX_HANDLER(syncRecipe) {
  const sandbox::RecordSet* recipes = request.scope.sets("syncrecipes");
  if (!request.scope.user || !recipes) return sandbox::signInExpired();
  sandbox::Json list = sandbox::Json::array();
  for (const auto& recipe : recipes->records)
    if (text(recipe.value("WebSiteId", sandbox::Json())) == param(request.params, "websites"))
      list.push_back(recipe);
  return {0, "", list};
}

// The first entry of the set "syncverdicts" whose "marker" the site's reply holds (and whose
// "websiteid", when it has one, is the reporting site's) gives the answer: the members of its
// "result" without braces, as the platform writes them. An entry marked "once" serves one report.
QV_SANDBOX_HANDLER(syncReport) {
  sandbox::RecordSet* verdicts = request.scope.sets("syncverdicts");
  if (!request.scope.user || !verdicts) return sandbox::signInExpired();
  const std::string reply = decodeBase64(param(request.params, "responsebase64string"));
  const std::string site = param(request.params, "websiteid");
  for (auto& verdict : verdicts->records) {
    if (verdict.value("_used", false)) continue;
    if (verdict.contains("websiteid") && text(verdict["websiteid"]) != site) continue;
    if (reply.find(verdict.value("marker", "")) == std::string::npos) continue;
    if (verdict.value("once", false)) verdict["_used"] = true;
    return {0, "", verdict.value("result", "")};
  }
  return {0, "", R"("StatusCode":0,"tip":"同步失败，请稍后再试")"};
}

// Site 6 takes a car only with the configuration, the sell-car page's token and the default
// contact person filled in.
QV_SANDBOX_HANDLER(site6Post) {
  const bool filled = param(request.params, "config") == "10" &&
                      param(request.params, "token") == "PT6-qvdemo" &&
                      param(request.params, "linkman") == "502";
  return {0, filled ? "发布成功" : "车源信息不完整", sandbox::Json()};
}

namespace {

// URL-safe Base64 without padding of whole cipher blocks: what the application makes of a site
// password. Anything else is refused, so that a password sent in the clear shows.
bool isEncryptedPassword(const std::string& text) {
  if (text.empty() || text.find_first_of("+/=") != std::string::npos) return false;
  std::string standard = text;
  for (char& c : standard) c = c == '-' ? '+' : c == '_' ? '/' : c;
  const std::string bytes = decodeBase64(standard);
  return !bytes.empty() && bytes.size() % 8 == 0 && (text.size() * 6) / 8 == bytes.size();
}

sandbox::Json* siteAccount(sandbox::RecordSet& accounts, const std::string& site) {
  for (auto& account : accounts.records)
    if (text(account.value("carSiteId", sandbox::Json())) == site) return &account;
  return nullptr;
}

}  // namespace

// ---- Shares ----

namespace {

constexpr long long kCarShare = 20;

sandbox::Json* shareWithId(sandbox::RecordSet& shares, const std::string& id) {
  for (auto& share : shares.records)
    if (text(share.value("shareid", sandbox::Json())) == id) return &share;
  return nullptr;
}

std::vector<std::string> splitAtCommas(const std::string& list) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  while (start <= list.size()) {
    const std::size_t end = std::min(list.find(',', start), list.size());
    if (end > start) pieces.push_back(list.substr(start, end - start));
    start = end + 1;
  }
  return pieces;
}

// A car of a share as the market's car list shows it (as scripts/sandbox/distribution.py writes
// the seeded ones).
sandbox::Json shareCar(const sandbox::Json& car, long long shareid) {
  const auto thumbs = splitAtCommas(car.value("thumbimgurls", ""));
  return {{"shareid", shareid},
          {"carid", car.value("carid", sandbox::Json())},
          {"carname", car.value("carname", "")},
          {"image", thumbs.empty() ? "" : thumbs.front()},
          {"price", car.value("bookprice", sandbox::Json())},
          {"mileage", car.value("drivemileage", sandbox::Json())},
          {"registrationdate", car.value("firstregtime", "").substr(0, 4)},
          {"publishdate", car.value("publishdate", sandbox::Json())},
          {"state", car.value("state", sandbox::Json())},
          {"cname", "北京"}};
}

}  // namespace

// The dealer's site accounts ("siteaccounts"), kept for the run: "list" of them, "info" of site
// 3's login template on its fake sign-in host, "binding" and "add" of an account, "del" of one.
QV_SANDBOX_HANDLER(accountHandler) {
  sandbox::RecordSet* accounts = request.scope.sets("siteaccounts");
  if (!request.scope.user || !accounts) return sandbox::signInExpired();
  const std::string action = param(request.params, "actionType");
  const std::string site = param(request.params, "site");
  if (action == "list") return {0, "", accounts->records};
  if (action == "info") {
    if (site != "3") return {1, "该网站无需登录校验", sandbox::Json()};
    const std::string host = "http://passport.site3.localhost:{port}";
    return {0, "",
            sandbox::Json{
                {"loginUrl", host + "/login.php?username={0}&password={1}&t={2}"},
                {"loginUrlWithcode",
                 host + "/logincode.php?username={0}&password={1}&checkCode={2}&t={3}"},
                {"Method", "GET"},
                {"Refurl", host + "/"},
                {"CheckCode", host + "/code.aspx?t={r}"}}};
  }
  sandbox::Json* account = siteAccount(*accounts, site);
  if (!account) return {1, "没有该网站", sandbox::Json()};
  if (action == "binding" || action == "add") {
    const std::string password = param(request.params, "userPwd");
    if (!isEncryptedPassword(password)) return {1, "密码格式不正确", sandbox::Json()};
    (*account)["name"] = param(request.params, "userName");
    (*account)["password"] = password;
    return {0, "", sandbox::Json()};
  }
  if (action == "del") {
    (*account)["name"] = "";
    (*account)["password"] = "";
    return {0, "", sandbox::Json()};
  }
  return {1, "未知操作", sandbox::Json()};
}

// The dealer-tool server's list of the dealer's site accounts, bare: what the account handler
// holds bound now, a null name where nothing is.
QV_SANDBOX_HANDLER(siteAccountList) {
  const sandbox::RecordSet* accounts = request.scope.sets("siteaccounts");
  sandbox::Outcome outcome;
  outcome.bare = sandbox::Json::array();
  if (!accounts) return outcome;
  for (const auto& account : accounts->records) {
    const std::string name = account.value("name", "");
    outcome.bare->push_back({{"name", name.empty() ? sandbox::Json() : sandbox::Json(name)},
                             {"carSiteId", account.value("carSiteId", sandbox::Json())}});
  }
  return outcome;
}

// A new share record of the signed-in dealer, newest in the history: a shop share (type 10) or a
// share of the dealer's cars named by "carids", whose rows join the set "sharecars". Answers the
// page to share on the mobile pages host and the record's id.
QV_SANDBOX_HANDLER(addShare) {
  sandbox::RecordSet* shares = request.scope.sets("sharehistory");
  sandbox::RecordSet* shareCars = request.scope.sets("sharecars");
  const sandbox::RecordSet* cars = request.scope.sets("owncars");
  if (!request.scope.user || !shares || !shareCars || !cars) return sandbox::signInExpired();
  const sandbox::Json& user = *request.scope.user;
  long long id = 600001;
  for (const auto& share : shares->records)
    id = std::max(id, share.value("shareid", 0LL) + 1);
  const long long type = std::atoll(param(request.params, "type").c_str());
  const std::string when = sandbox::relativeTime("$now", request.now).get<std::string>();
  sandbox::Json record = {
      {"shareid", id},
      {"type", type},
      {"appid", 1},
      {"channeltype", 0},
      {"title", param(request.params, "title")},
      {"content", param(request.params, "content")},
      {"dealerid", user.value("dealerid", sandbox::Json())},
      {"dealername", user.value("username", "")},
      {"dealerlogo", user.value("logo", "")},
      {"createtime", when},
      {"createtimeshow", sandbox::relativeTime("$now", request.now, "MM-dd HH:mm")}};
  if (type == kCarShare) {
    std::vector<std::string> thumbnails;
    sandbox::Json ids = sandbox::Json::array();
    for (const auto& carid : splitAtCommas(param(request.params, "carids"))) {
      for (const auto& car : cars->records) {
        if (text(car.value("carid", sandbox::Json())) != carid) continue;
        ids.push_back(carid);
        const sandbox::Json row = shareCar(car, id);
        if (thumbnails.size() < 3) thumbnails.push_back(row["image"].get<std::string>());
        shareCars->records.push_back(row);
      }
    }
    std::string joined;
    for (const auto& thumbnail : thumbnails) joined += (joined.empty() ? "" : ",") + thumbnail;
    record["carcount"] = ids.size();
    record["thumbnailurls"] = joined;
    record["_carids"] = ids;
  }
  shares->records.insert(shares->records.begin(), record);
  const std::string page = type == kCarShare
                               ? "/dealershare/car/?shareid=" + std::to_string(id)
                               : "/dealershare/list/?dealerid=" +
                                     text(user.value("dealerid", sandbox::Json())) +
                                     "&shareid=" + std::to_string(id);
  return {0, "", sandbox::Json{{"shareurl", "{server}" + page}, {"shareid", id}}};
}

// The channel a share went to ("channeltype"); each car of a car share counts one share more.
QV_SANDBOX_HANDLER(updateShare) {
  sandbox::RecordSet* shares = request.scope.sets("sharehistory");
  sandbox::RecordSet* cars = request.scope.sets("owncars");
  if (!request.scope.user || !shares || !cars) return sandbox::signInExpired();
  sandbox::Json* share = shareWithId(*shares, param(request.params, "shareid"));
  if (!share) return {1, "分享记录不存在", sandbox::Json()};
  (*share)["channeltype"] = std::atoll(param(request.params, "channeltype").c_str());
  for (const auto& carid : share->value("_carids", sandbox::Json::array())) {
    for (auto& car : cars->records)
      if (text(car.value("carid", sandbox::Json())) == text(carid))
        car["sharetimes"] = car.value("sharetimes", 0LL) + 1;
  }
  return {0, "", sandbox::Json::object()};
}
