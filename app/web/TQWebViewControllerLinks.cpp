// Where the links a page opens go: share data to the host, app-scheme links to the router, links
// naming a native view to that screen; everything else loads.

#include <array>
#include <cstdio>
#include <utility>

#include "app/core/network/APIServers.h"
#include "app/stats/AnalyticsStatistics.h"
#include "app/uikit/TQViewController.h"
#include "app/web/TQWebDetailViewController.h"
#include "app/web/TQWebViewController.h"
#include "app/web/WebPageSlots.h"
#include "platform/base/text.h"
#include "platform/net/url.h"

namespace {

constexpr std::string_view kObjcScheme = "objc://";
// Compared letter for letter with what pages send, so its spelling is part of the contract.
constexpr std::string_view kShareDataMarker = "objc://repuestShareData/";
constexpr std::string_view kBlankPageUrl = "about:blank";
constexpr std::string_view kAppScheme = "tesmarin://";
constexpr const char* kBindPagePath = "/Pages/wdx/bind.html";
constexpr const char* kSiteBindingEvent = "syncCarMngClick";

// Outside listing sites of the binding page, in the order their numbers are tested.
constexpr std::array<std::pair<const char*, const char*>, 7> kBindingSites = {{
    {"site=7", "58同城"},
    {"site=3", "赶集好车"},
    {"site=6", "淘车网"},
    {"site=2", "百姓网"},
    {"site=4", "华夏二手车"},
    {"site=1", "51汽车"},
    {"site=5", "搜狐二手车"},
}};

bool contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

// "host[:port]" of a configured server address.
std::string authorityOf(const std::string& address) {
  const size_t start = address.find("://");
  const size_t from = start == std::string::npos ? 0 : start + 3;
  return address.substr(from, address.find('/', from) - from);
}

// A key present without a value, as in "price=", gives an empty text, not an absent one.
std::optional<std::string> parameter(const base::Json& params, const char* key) {
  auto found = params.find(key);
  if (found == params.end() || !found->is_string()) return std::nullopt;
  return found->get<std::string>();
}

// Only reports an event; it has no influence on where the link goes.
void reportSiteBinding(const std::string& url, const std::string& query) {
  const std::string bindPage =
      "http://" + authorityOf(APIServers::address(APIServers::kMobilePages)) + kBindPagePath;
  if (!url.starts_with(bindPage)) return;
  for (const auto& [prefix, site] : kBindingSites) {
    // Tests the start of the query, so the site number counts only as the first parameter.
    if (query.starts_with(prefix)) {
      AnalyticsStatistics::eventAttributes(kSiteBindingEvent, base::Json{{"item", site}});
      return;
    }
  }
}

}  // namespace

std::optional<bool> TQWebViewController::decideOwnLinks(const std::string& url) {
  if (url.starts_with(kObjcScheme)) {
    const size_t marker = url.find(kShareDataMarker);
    if (marker != std::string::npos) {
      if (auto listener = delegate()) {
        listener->webViewControllerDidSetShareDataURL(*this,
                                                      url.substr(marker + kShareDataMarker.size()));
      }
    }
    return false;
  }
  // Matches anywhere in the address, so a link merely carrying this text in its query is refused
  // as well.
  if (contains(url, kBlankPageUrl)) return false;
  if (contains(url, kAppScheme)) {
    // The router is told about the page currently shown, the one that opened the link. With the
    // slot empty the link is still not loaded.
    if (const auto& route = WebPageSlots::handleSchemeOpenUrl()) route(url, isPlatformPage());
    return false;
  }
  return std::nullopt;
}

std::optional<bool> TQWebViewController::askDelegate(const web::Request& request,
                                                     web::NavigationType type) {
  auto listener = delegate();
  if (!listener) return std::nullopt;
  return listener->webViewControllerShouldStartLoadWithRequest(*this, request, type);
}

std::optional<bool> TQWebViewController::webViewShouldStartLoadWithRequest(
    KZWebView&, const web::Request& request, web::NavigationType type) {
  if (auto decided = decideOwnLinks(request.url)) return decided;
  // The delegate can only veto. An absent answer does not equal false, and true does not spare the
  // link the native-screen test below.
  if (askDelegate(request, type) == false) return false;
  return !redirectForParseUrl(request.url);
}

bool TQWebViewController::redirectForParseUrl(const std::string& url) {
  // Returning false means the link was not taken over, so the caller lets it load.
  if (url.empty()) return false;
  auto parts = net::parseUrl(url);
  const std::string path = parts ? parts->path : std::string();
  const std::string query = parts ? parts->query : std::string();
  reportSiteBinding(url, query);

  auto stack = TQViewController::sharedNavigator();
  const auto open = [&stack](const std::shared_ptr<TQView>& screen) {
    // Without a navigator the screen is built but not shown, and the link still counts as handled.
    if (stack && screen) stack->openView(screen, 1, 0);
  };
  const auto stackBounds = [&stack] { return stack ? stack->view()->bounds() : ui::Rect(); };
  const auto containerBounds = [&stack] { return stack ? stack->vMain()->bounds() : ui::Rect(); };
  const base::Json params = getParameter(query);

  // Substrings of the path alone are tested, and the first match wins: "/webview/search" opens the
  // detail screen, never the search list.
  if (contains(path, "webview")) {
    const auto rd = parameter(params, "rd");
    // getParameter leaves values encoded, so the address is decoded here. A missing "rd" or a
    // failed decoding gives an empty target, which still opens the detail screen.
    const std::string target = rd ? base::percentDecode(*rd).value_or("") : std::string();
    // A target that is no web page opens nothing; the link is still swallowed.
    if (target.empty() || isWebPageAddress(target)) {
      auto detail = TQWebDetailViewController::create(stackBounds());
      detail->loadWebPage(target);
      open(detail);
    } else {
      std::fprintf(stderr, "TQWebViewController: not opening %s, which is no web page\n",
                   target.c_str());
    }
  } else if (contains(path, "search")) {
    // An empty slot opens nothing, yet the link is swallowed, as in the other native branches.
    if (const auto& make = WebPageSlots::carSourceScreen()) {
      open(isFromHomeView_ ? make(containerBounds(), params, "收车车源", "首页")
                           : make(containerBounds(), params, "本地最低价车源", std::nullopt));
    }
  } else if (contains(path, "similarview")) {
    if (const auto& make = WebPageSlots::recommendCarListScreen()) {
      open(make(stackBounds(), parameter(params, "price"), parameter(params, "seriesid"),
                parameter(params, "levelid")));
    }
  } else if (contains(path, "shopview")) {
    if (const auto& make = WebPageSlots::shopDetailScreen()) {
      open(make(containerBounds(), parameter(params, "dealerid")));
    }
  } else if (contains(path, "reportview")) {
    // Swallowed: the report has no native screen.
  } else if (contains(path, "subscribeview")) {
    if (const auto& make = WebPageSlots::attentionScreen()) open(make(stackBounds()));
  } else {
    return false;
  }
  return true;
}

base::Json TQWebViewController::getParameter(const std::string& query) {
  base::Json params = base::Json::object();
  size_t start = 0;
  while (start <= query.size() && !query.empty()) {
    size_t end = query.find('&', start);
    if (end == std::string::npos) end = query.size();
    const std::string_view piece(query.data() + start, end - start);
    const size_t equals = piece.find('=');
    // Only pieces with exactly one equals sign count: "a=1&b&c=d=e" yields just {"a":"1"}. A
    // repeated key keeps its last value.
    if (equals != std::string_view::npos && piece.find('=', equals + 1) == std::string_view::npos) {
      params[std::string(piece.substr(0, equals))] = std::string(piece.substr(equals + 1));
    }
    // After the last piece this steps past the size and ends the loop; a trailing '&' adds one
    // empty piece, which is skipped.
    start = end + 1;
  }
  return params;
}
