// The sync run's server side: recipes per site that point at the sandbox's fake outside sites, and
// the judgement of a site's reply by the marker table of the routes file.

#include <array>
#include <string>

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
