/*
 * Builds a screen from a top bar and a TQWebView below it, and passes the web view's events on to
 * its own delegate. An address is checked, remembered in url_ and given to the web view; titles
 * and failures come back through the web view's delegate methods into the bar. Taps on the bar's
 * own buttons reach onClickBtn, which tells them apart by tag. Extra buttons live both in the
 * bar's right button and in arrDynamicUI_, and the two have to change together. Cookies go to the
 * shared store.
 */
#include "app/web/TQWebViewController.h"

#include <algorithm>
#include <cstdio>

#include "app/core/network/WebDomains.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQViewController.h"
#include "app/web/TQWebView.h"
#include "app/web/WebPageSlots.h"
#include "platform/net/cookie_store.h"
#include "platform/net/url.h"
#include "platform/ui/button.h"
#include "platform/ui/font.h"
#include "platform/ui/image.h"
#include "platform/ui/screen.h"

QV_REGISTER_CLASS(TQWebViewController)

namespace {

ui::Color pageBackground() { return ui::Color::fromRGB(236, 238, 240); }

}  // namespace

void TQWebViewController::initWithFrame(const ui::Rect& frame) {
  TQView::initWithFrame(frame);
  setBackgroundColor(pageBackground());
  setOpaque(true);
  const auto screen = ui::Screen::main().bounds();
  tbTop_ = creatTopBarView({0, 0, screen.width(), kTopBarHeight});
  addSubview(tbTop_);

  // The bar must exist by now: the web view starts at its lower edge and takes the rest of the
  // screen's height, whatever frame was passed in.
  const double top = tbTop_->frame().maxY();
  wvMain_ = TQWebView::create({0, top, screen.width(), screen.height() - top});
  // The web view holds its delegate weakly, so this does not make a cycle with the screen that
  // owns it.
  wvMain_->setDelegate(self());
  wvMain_->setKzShowsHorizontalScrollIndicator(false);
  wvMain_->setKzShowsVerticalScrollIndicator(false);
  wvMain_->setKzscalesPageToFit(true);
  wvMain_->wvBaseMain()->setBackgroundColor(pageBackground());
  addSubview(wvMain_);

  createJSMethods();
  // Done while the screen is being made, so the cookies are stored before a page can be asked for.
  setFromAppCookie();
}

TQWebViewController::~TQWebViewController() = default;

// ---- Top bar ----

std::shared_ptr<TQTopBar> TQWebViewController::creatTopBarView(const ui::Rect& frame) {
  auto bar = TQTopBar::create(frame);
  const auto& left = bar->btnLeft();
  // Back and close share the bar's left button half and half: a width of 80 gives back 0 to 40 and
  // close 40 to 80.
  const double half = left->bounds().width() / 2, height = left->bounds().height();
  btnBack_ = ui::Button::create({0, 0, half, height});
  btnBack_->setImage(ui::Image::named("topbar_backbtn"), ui::ControlState::Normal);
  btnBack_->setTag(kTagBack);
  btnClose_ = ui::Button::create({half, 0, half, height});
  btnClose_->setImage(ui::Image::named("navbar_close"), ui::ControlState::Normal);
  btnClose_->setTag(kTagClose);
  // Shown once the user has stepped back in the page's history, when leaving at once becomes
  // useful; see onClickBtn.
  btnClose_->setHidden(true);
  for (const auto& button : {btnBack_, btnClose_}) {
    button->addTarget(this, &TQWebViewController::onClickBtn, ui::ControlEvent::TouchUpInside);
    left->addSubview(button);
  }
  return bar;
}

void TQWebViewController::setLeftTitle(const std::string& title) { tbTop_->setLetfTitle(title); }

void TQWebViewController::setMidTitle(const std::string& title) {
  tbTop_->btnTitle()->setTitle(title, ui::ControlState::Normal);
  // An empty title hides the button. updateTitle sets only the text, so it does not bring a hidden
  // title back.
  tbTop_->btnTitle()->setHidden(title.empty());
}

void TQWebViewController::setRightTitle(const std::string& title) { tbTop_->setRightTitle(title); }

void TQWebViewController::setLeftTitle(const std::string& left, const std::string& mid,
                                       const std::string& right) {
  // An empty text or "返回" keeps the back arrow; any other text takes its place.
  if (!left.empty() && left != "返回") {
    tbTop_->setLetfTitle(left);
    btnBack_->setImage(nullptr, ui::ControlState::Normal);
  }
  tbTop_->setRightTitle(right);
  setMidTitle(mid);
}

void TQWebViewController::updateTitle(const std::string& title) {
  tbTop_->btnTitle()->setTitle(title, ui::ControlState::Normal);
}

void TQWebViewController::topButton(int type, const void* target, ui::Control::Action action) {
  std::shared_ptr<ui::Button> button;
  switch (type) {
    case kTopButtonBack:
      button = btnBack_;
      // The screen's own handler is taken off, so the new action alone decides what back does: no
      // history step, no close and no report to the delegate unless it makes them. The other
      // buttons keep the actions they have and gain one more.
      button->removeTarget(this, ui::ControlEvent::TouchUpInside);
      break;
    case kTopButtonRight:
      button = tbTop_->btnRight();
      break;
    case kTopButtonTitle:
      button = tbTop_->btnTitle();
      break;
    case kTopButtonMiddle:
      button = tbTop_->btnMiddle();
      break;
    default:
      return;
  }
  button->addTarget(target, std::move(action), ui::ControlEvent::TouchUpInside);
}

void TQWebViewController::showTopBarButton(int type, ui::Control::Action action,
                                           std::optional<std::string> title) {
  // With kMaxExtraButtons in the list the call changes nothing.
  if (arrDynamicUI_.size() >= kMaxExtraButtons) return;
  const auto& holder = tbTop_->btnRight();
  auto button = ui::Button::create();
  button->setTag(type);
  button->setTitleColor(ui::Color::fromRGB(11, 149, 255), ui::ControlState::Normal);
  button->titleLabel()->setFont(ui::Font::systemFont(15));
  if (action) {
    button->addTarget(this, std::move(action), ui::ControlEvent::TouchUpInside);
  } else {
    // Without an action of its own the button reports through onClickBtn, with its type as the
    // tag.
    button->addTarget(this, &TQWebViewController::onClickBtn, ui::ControlEvent::TouchUpInside);
  }
  if (!arrDynamicUI_.empty()) {
    // Buttons grow to the left: each new one takes the frame of the last in the list, moved by one
    // width.
    auto frame = arrDynamicUI_.back()->frame();
    frame.origin.x -= frame.width();
    button->setFrame(frame);
  } else {
    const auto bounds = holder->bounds();
    // The first button takes half the holder's width, 8 left of its middle: in a holder 80 wide it
    // runs from 32 to 72.
    button->setFrame({bounds.width() / 2 - 8, 0, bounds.width() / 2, bounds.height()});
  }
  // Only these types show the caller's title; the share types have a fixed one, and for others the
  // title is ignored.
  if (type == 14 || type == 15) {
    button->setTitle(title, ui::ControlState::Normal);
  } else if (type == kTagShare || type == 18) {
    button->setTitle("分享", ui::ControlState::Normal);
  }
  // A type appears once. A second button of the same type replaces the first in the view and in
  // the list and takes over its frame, so its neighbours do not move.
  auto same = std::find_if(arrDynamicUI_.begin(), arrDynamicUI_.end(),
                           [type](const auto& shown) { return shown->tag() == type; });
  if (same != arrDynamicUI_.end()) {
    button->setFrame((*same)->frame());
    (*same)->removeFromSuperview();
    *same = button;
  } else {
    arrDynamicUI_.push_back(button);
  }
  holder->addSubview(button);
}

void TQWebViewController::hideTopBarButton(int tag) {
  // Only the content goes: the button keeps its place in the bar and its entry in arrDynamicUI_,
  // so later buttons are still placed beside it.
  auto view = tbTop_->btnRight()->viewWithTag(tag);
  if (!view) return;
  if (auto* button = dynamic_cast<ui::Button*>(view.get())) {
    button->setTitle(std::nullopt, ui::ControlState::Normal);
    button->setImage(nullptr, ui::ControlState::Normal);
  }
  while (!view->subviews().empty()) view->subviews().back()->removeFromSuperview();
}

void TQWebViewController::removeAllTopBar() {
  const auto& holder = tbTop_->btnRight();
  while (!holder->subviews().empty()) holder->subviews().back()->removeFromSuperview();
  // Cleared along with the views, or the next button would be placed beside one that is gone.
  arrDynamicUI_.clear();
}

void TQWebViewController::setHiddenTopBar(bool hidden) {
  hiddenTopBar_ = hidden;
  tbTop_->setHidden(hidden);
  // With the bar's lower edge at 64 and a screen 667 high, the page gets 603 with the bar and 667
  // without.
  const double top = hidden ? 0 : tbTop_->frame().maxY();
  wvMain_->setFrame({0, top, bounds().width(), bounds().height() - top});
  // The inner web view is sized separately, and after its wrapper, whose new bounds it takes.
  wvMain_->wvBaseMain()->setFrame(wvMain_->bounds());
}

// ---- Loading ----

void TQWebViewController::loadWebPage(const std::string& url) {
  if (!url.empty()) loadWebPageWithURL(url);
}

void TQWebViewController::loadWebPageWithURL(const std::string& url) {
  if (url.empty()) return;
  // Checked before anything is stored or shown, so a refused address leaves url_, the title and
  // the current page as they were.
  if (!isWebPageAddress(url)) {
    std::fprintf(stderr, "%s: not loading %s, which is no web page\n", className(), url.c_str());
    return;
  }
  // Remembered because setDelegate loads it again.
  url_ = url;
  if (autoUpdateTitle_) updateTitle(kLoadingTitle);
  wvMain_->loadWebPage(url);
}

bool TQWebViewController::isWebPageAddress(const std::string& url) {
  const bool ambiguous = std::any_of(url.begin(), url.end(), [](char c) {
    // Blanks, control characters and backslashes are refused because programs differ in how they
    // read them in an address. The cast matters: where char is signed, bytes of non-ASCII text are
    // negative and would count as below 0x20.
    return c == '\\' || static_cast<unsigned char>(c) <= 0x20 || c == 0x7f;
  });
  if (ambiguous) return false;
  const auto parts = net::parseUrl(url);
  // A host is required, and "file" addresses are refused here although the progress bar accepts
  // them.
  return parts && (parts->scheme == "http" || parts->scheme == "https") && !parts->host.empty();
}

void TQWebViewController::loadHTMLString(const std::string& html, const std::string& baseUrl) {
  // Share data belongs to the page before; a loaded text starts without any.
  dicShare_.reset();
  if (autoUpdateTitle_) updateTitle(kLoadingTitle);
  wvMain_->loadHTMLString(html, baseUrl);
}

void TQWebViewController::setLoadType(unsigned type) { wvMain_->setLoadType(type); }

void TQWebViewController::setDelegate(
    const std::shared_ptr<TQWebViewControllerDelegate>& delegate) {
  delegate_ = delegate;
  // A page asked for before the delegate was set is loaded again, so the new delegate hears its
  // events from the start.
  if (!url_.empty()) loadWebPage(url_);
}

void TQWebViewController::bindSubMethod(const std::string& name,
                                        KZJavascriptBridge::MethodHandler handler) {
  // With no bridge the handler is dropped; the two calls below likewise do nothing, and their
  // callbacks are not run.
  if (kzjb_) kzjb_->bindMethod(name, std::move(handler));
}

void TQWebViewController::subInvoke(const std::string& name, std::optional<base::Json> args,
                                    KZJavascriptBridge::ReplyBlock callback) {
  if (kzjb_) kzjb_->invoke(name, std::move(args), std::move(callback));
}

void TQWebViewController::getSubJsBindMethodNames(KZJavascriptBridge::ReplyBlock callback) {
  if (kzjb_) kzjb_->getJsBindMethodNames(std::move(callback));
}

// ---- Web view events ----

void TQWebViewController::webViewDidStartLoad(KZWebView&) {
  if (auto listener = delegate()) listener->webViewControllerDidStartLoad(*this);
}

void TQWebViewController::webViewDidFinishLoad(KZWebView&) {
  if (auto listener = delegate()) listener->webViewControllerDidFinishLoad(*this);
}

void TQWebViewController::webViewDidUpdateTitle(KZWebView&, const std::string& title) {
  // With automatic titles off, the delegate is not told of the title either.
  if (!autoUpdateTitle_) return;
  if (auto listener = delegate()) listener->webViewControllerDidUpdateTitle(*this, title);
  updateTitle(title);
}

void TQWebViewController::webViewDidFailLoadWithError(KZWebView&, const base::Error& error) {
  if (auto listener = delegate()) listener->webViewControllerDidFailLoadWithError(*this, error);
  // Set after the delegate has heard of the failure, so this text replaces a title the delegate
  // may have set in response.
  if (autoUpdateTitle_) updateTitle(KZWebView::kFailedTitle);
}

void TQWebViewController::webViewDidUpdateContenSize(web::WebView& webView) {
  if (auto listener = delegate()) listener->webViewControllerDidUpdateContenSize(*this, webView);
}

void TQWebViewController::webViewDidRefreshUrl(KZWebView&, const std::string& url) {
  if (auto listener = delegate()) listener->webViewControllerDidRefreshUrl(*this, url);
}

// ---- Top-bar taps ----

std::shared_ptr<TQViewController> TQWebViewController::navigator() const {
  // A screen shown during launch uses the navigator from WebPageSlots. If none is set there the
  // answer is null, and close() then does nothing.
  if (isForLaunchVC_) {
    const auto& launchNavigator = WebPageSlots::launchNavigator();
    return launchNavigator ? launchNavigator() : nullptr;
  }
  return TQViewController::sharedNavigator();
}

void TQWebViewController::close() {
  // When the opener named a target, that view is closed in place of this screen.
  auto closing = target();
  if (!closing) closing = self();
  if (auto stack = navigator()) stack->closeView(closing, 1);
}

void TQWebViewController::onClickBtn(ui::Control& sender) {
  const int tag = sender.tag();
  // Keeps the screen while the delegate hears of the tap after a close.
  auto keep = self();
  // Share goes to its own handler and is reported for statistics only, not as a selected type.
  if (tag == kTagShare) {
    onClickShareBtn();
    if (auto listener = delegate()) listener->webViewControllerDidSelectTypeStatistics(*this, tag);
    return;
  }
  if (tag == kTagBack) {
    const auto& page = wvMain_->wvBaseMain();
    // Back means one page back while there is history; on the first page it closes the screen.
    if (page->canGoBack()) {
      page->goBack();
      btnClose_->setHidden(false);
    } else {
      close();
    }
  } else if (tag == kTagClose) {
    close();
  }
  // The delegate hears after the action, so on a close it is called with the screen already handed
  // to the navigator. Tags with no action above are simply reported.
  if (auto listener = delegate()) {
    listener->webViewControllerDidSelectType(*this, tag);
    listener->webViewControllerDidSelectTypeStatistics(*this, tag);
  }
}

// ---- Lifecycle ----

void TQWebViewController::viewWillHide(bool animated) { TQView::viewWillHide(animated); }

void TQWebViewController::viewDidHide(bool animated) {
  TQView::viewDidHide(animated);
  // Sent on every hide that reaches this screen, not just after close().
  if (auto listener = delegate()) listener->webViewControllerDidClosed(*this);
}

// ---- Cookies ----

void TQWebViewController::setFromAppCookie() {
  for (const auto& cookie : net::CookieStore::shared().cookies()) {
    // One cookie of this name, whatever its domain, means the work is done for both sites.
    if (cookie.name == kFromAppCookie) return;
  }
  for (const auto& site : {WebDomains::listingSite(), WebDomains::parentGroupSite()}) {
    addCookieWithName(kFromAppCookie, "1", "/", WebDomains::cookieDomain(site));
  }
}

void TQWebViewController::addCookieWithName(const std::string& name, const std::string& value,
                                            const std::string& path, const std::string& domain) {
  net::CookieStore::shared().setCookie(
      {.name = name, .value = value, .domain = domain, .path = path});
}

void TQWebViewController::deleteCookie(const std::string& url) {
  auto& store = net::CookieStore::shared();
  // Removes what the store would send to this address, whatever the names.
  for (const auto& cookie : store.cookiesForUrl(url)) store.deleteCookie(cookie);
}

void TQWebViewController::deleteCookie() {
  auto& store = net::CookieStore::shared();
  for (const auto& cookie : store.cookies()) {
    // Goes by name alone, so these cookies are removed for every domain and all others stay.
    for (const char* name : kForumLoginCookies) {
      if (cookie.name == name) store.deleteCookie(cookie);
    }
  }
}
