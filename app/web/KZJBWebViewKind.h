#pragma once
// Which web-view kind the JavaScript bridge works with: 0 unsupported, 1 the UIWebView kind, 2 the
// WKWebView kind, by exact class name (subclasses are unsupported). The first non-zero answer holds
// for the rest of the process and is returned whatever the later argument; nullptr asks for it.

namespace ui {
class View;
}

int KZJBWebViewKind(const ui::View* webView);
// Forgets the remembered kind (tests of both kinds in one program).
void KZJBResetWebViewKind();
