#pragma once
// What the two web-view kinds share: a page of the web engine shown through a scroll view, and
// loading it. WebView (the phone's first kind) and WKWebView (its second) add their delegates.
// The base has no class name of its own: both kinds answer theirs and descend from UIView, as on
// the phone.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/http.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/view.h"
#include "platform/web/page.h"
#include "platform/web/web_request.h"

namespace web {

class WebScrollView;

class WebViewBase : public ui::View, protected PageClient {
 public:
  ~WebViewBase() override;
  // Creates the page, with the user agent the "UserAgent" default gives now (user_agent.h).
  void initWithFrame(const ui::Rect& frame) override;

  // ---- Loading the top-level document ----
  // The request's address and header fields (the engine loads top-level documents with GET).
  void loadRequest(const net::Request& request);
  // HTML text; relative addresses in it resolve against `baseUrl` ("about:blank" when empty).
  void loadHTMLString(std::string_view html, std::string_view baseUrl = {});
  void loadData(std::string_view data, std::string_view mimeType, std::string_view textEncodingName,
                std::string_view baseUrl);
  // Ends the load under way; it reports the cancelled code (-999).
  void stopLoading();
  void reload();
  bool canGoBack() const;
  bool canGoForward() const;
  void goBack();
  void goForward();
  bool isLoading() const;
  // Whether the page has told something that has not reached the delegate yet
  // (Page::hasPendingReports): a finish may still be on its way after loading has stopped.
  bool hasPendingReports() const;
  // The request of the document shown (its address after redirects, and its main document
  // address); absent until a first document has been committed.
  const std::optional<Request>& request() const;
  // Whether the engine has drawn that document (Page::hasDrawnDocument).
  bool hasDrawnDocument() const;
  // The document's title; and its ready state ("loading", "interactive", "complete") as it was
  // when the last load ended. Both are known, without asking the page, when a load's end is told.
  std::string title() const;
  std::string readyState() const;
  const std::string& userAgent() const;

  // The page's scroll view: its content size is the document's, its offset the page's scroll
  // position; its delegate and background belong to the application.
  std::shared_ptr<ui::ScrollView> scrollView() const;
  // How many pictures of the page the engine has painted (Page::picturesPainted), and whether it
  // may paint more with nothing changed (Page::stillPainting).
  std::uint64_t picturesPainted() const;
  bool stillPainting() const;

  // The page takes a new size at once, before any load or script sent after it: laid out at
  // the old size, a document would report that size's height first.
  void setFrame(const ui::Rect& frame) override;
  void setBounds(const ui::Rect& bounds) override;

  // The engine paints the page from its top down to the painted height: the whole of a view no
  // taller than the screen or never in a window; of a taller one in a window (a page laid out at
  // its whole height inside a scrolling screen) what has come into sight and half a screen
  // beyond, growing as more comes into sight. A page that grows out of sight, photos arriving,
  // is then not painted afresh at every step, which costs a whole repaint of the page and a new
  // picture of its size each time. While its page loads, a view that grows keeps the height
  // painted as long as all of it in sight is painted, and so until a moment after the load ends;
  // then the rest follows.
  double paintedHeight() const { return paintedHeight_; }

 protected:
  WebViewBase() = default;
  Page& page() { return *page_; }
  const Page& page() const { return *page_; }

  void layoutSubviews() override;
  // A page taken out of every window (a tab not shown, a screen closed) paints nothing.
  void didMoveToWindow() override;
  void pageDidChange() override;
  // A load's report goes to the kind, which tells its delegate; at the load's end the painted
  // height catches up with what waited for it.
  void pageLoadChanged(const LoadReport& report) final;
  virtual void loadChanged(const LoadReport& report) = 0;

 private:
  // Sends the page its width and painted height.
  void updateViewport();
  // What is in sight moves with every scrolling view the web view lies in.
  void watchScrollingAncestors();
  // The bottom of the part of the view inside its window and every ancestor that clips, in the
  // view's own points; 0 when none is.
  double bottomInSight() const;

  std::shared_ptr<Page> page_;
  std::shared_ptr<WebScrollView> scrollView_;
  // The furthest the view has reached into sight, plus half a screen, since it was first in a
  // window (0 before); it never shrinks, so that scrolling back up repaints nothing.
  double reachInSight_ = 0;
  double paintedHeight_ = 0;
  // How long after a load's end the painted height still waits to grow, and whether that time is
  // running.
  static constexpr double kGrowthAfterLoadSeconds = 0.25;
  bool settlingAfterLoad_ = false;
  std::vector<base::ObserverToken> scrollWatches_;
};

}  // namespace web
