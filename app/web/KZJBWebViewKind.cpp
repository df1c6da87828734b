/*
 * Matches a view's class name exactly and stores the first hit in g_kind; a miss leaves it 0, so
 * the next call compares again.
 */
#include "app/web/KZJBWebViewKind.h"

#include <string_view>

#include "platform/web/web_view.h"
#include "platform/web/wk_web_view.h"

namespace {
int g_kind = 0;
}

int KZJBWebViewKind(const ui::View* webView) {
  if (g_kind != 0 || webView == nullptr) return g_kind;
  std::string_view name = webView->className();
  if (name == web::WebView::kClassName) {
    g_kind = 1;
  } else if (name == web::WKWebView::kClassName) {
    g_kind = 2;
  }
  return g_kind;
}

void KZJBResetWebViewKind() { g_kind = 0; }
