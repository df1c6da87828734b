/*
 * Keeps in-app "webview" links inside this screen by loading the address they carry in place of
 * the link itself.
 */
#include "app/web/TQWebDetailViewController.h"

#include "platform/base/text.h"
#include "platform/net/url.h"

QV_REGISTER_CLASS(TQWebDetailViewController)

namespace {

bool isWebviewLink(const std::optional<net::UrlParts>& parts) {
  return parts && parts->path.find("webview") != std::string::npos;
}

}  // namespace

std::string TQWebDetailViewController::parserUrl(const std::string& url) {
  auto parts = net::parseUrl(url);
  if (!isWebviewLink(parts)) return url;
  const base::Json params = getParameter(parts->query);
  auto rd = params.find("rd");
  // A missing, non-text or undecodable "rd" gives an empty address; "a%2Fb" gives "a/b".
  if (rd == params.end() || !rd->is_string()) return {};
  return base::percentDecode(rd->get<std::string>()).value_or("");
}

std::optional<bool> TQWebDetailViewController::webViewShouldStartLoadWithRequest(
    KZWebView&, const web::Request& request, web::NavigationType type) {
  if (auto decided = decideOwnLinks(request.url)) return decided;
  if (isWebviewLink(net::parseUrl(request.url))) {
    // The link itself is refused and its target loaded instead; an empty target loads nothing.
    loadWebPageWithURL(parserUrl(request.url));
    return false;
  }
  return askDelegate(request, type).value_or(true);
}
